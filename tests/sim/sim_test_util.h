#pragma once

#include "test_support/stub_host.h"

using namespace wt;

namespace sim_test {

using Rig = test_support::StubHost;
using test_support::ReadTrace;

}  // namespace sim_test
