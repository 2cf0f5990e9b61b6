# bash completion for tonewright: its own options, the Levelwise filter's
# parameters, the values of --format and --p, and file names for the
# operands and the options that take a file.
_tonewright() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD-1]}
  local options="--format --size --fps --order --report --plot --plugin -q --quiet -h --help
    --version --p --min --max --dynamicity --scene --start --end --start_angle --end_angle
    --start-angle --end-angle"
  case $previous in
    --format)
      COMPREPLY=($(compgen -W "y4m bgra" -- "$current"))
      return
      ;;
    --p)
      COMPREPLY=($(compgen -W "max average median" -- "$current"))
      return
      ;;
    --report | --plot | --plugin)
      COMPREPLY=($(compgen -f -- "$current"))
      return
      ;;
    --size | --fps | --order | --min | --max | --dynamicity | --scene | --start | --end | \
      --start_angle | --end_angle | --start-angle | --end-angle)
      return
      ;;
  esac
  if [[ $current == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$current"))
  else
    COMPREPLY=($(compgen -f -- "$current"))
  fi
}
complete -o filenames -F _tonewright tonewright
