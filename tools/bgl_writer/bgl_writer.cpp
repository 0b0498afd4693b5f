#include "tools/bgl_writer/bgl_writer.h"
// Placeholder until the writer lands.
