#include "sim/host/sim_host.h"
// Placeholder until the simulated host lands.
