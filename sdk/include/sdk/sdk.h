// Everything a module sees of the host.
#pragma once

#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/host_globals.h"
#include "sdk/host_procs.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/module_resources.h"
#include "sdk/records.h"
#include "sdk/tool_params.h"
#include "sdk/tool_string.h"
