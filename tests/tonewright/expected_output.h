// What the tool should write, worked out without it and without the plug-in:
// the same frames run through the independent reference filter of the
// end-to-end tests, in the same order, with the settings the named arguments
// give the plug-in, and laid out as the stream format stores them.
#ifndef LEVELWISE_TESTS_TONEWRIGHT_EXPECTED_OUTPUT_H
#define LEVELWISE_TESTS_TONEWRIGHT_EXPECTED_OUTPUT_H

#include <string>
#include <vector>

#include "embedded_host/script_environment.h"
#include "test_streams.h"

using NamedArguments = std::vector<embedded_host::NamedArgument>;

std::string ExpectedY4m(const Y4mClip& clip, const std::vector<int>& order,
                        const NamedArguments& named);
std::string ExpectedBgra(const BgraClip& clip, const std::vector<int>& order,
                         const NamedArguments& named);

// The output's header line: the input's, saying XCOLORRANGE=LIMITED where
// the input says nothing of its range the tool reads, as the tool took it.
std::string OutputHeaderLine(const Y4mClip& clip);

// 0, 1, ... count - 1.
std::vector<int> StreamOrder(int count);

#endif
