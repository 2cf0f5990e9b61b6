// Compiled into every test program that loads plug-ins: connects the
// embedded host to the C module the program links, before main, so that C
// plug-ins find the host's functions wherever a test loads them.
#include "embedded_host/c_interface.h"

namespace {

const bool connected = (embedded_host::ConnectCModule(&embedded_host_attach), true);

}  // namespace
