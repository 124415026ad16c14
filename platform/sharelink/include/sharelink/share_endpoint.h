// Where a running sharing server says how to reach it: the endpoint file
// $XDG_RUNTIME_DIR/lumaro/exr9e.endpoint, which the server writes (folder
// mode 0700, file mode 0600, both owned by the user) with three lines:
//   port=<the loopback TCP port>
//   pid=<the server's process id>
//   token=<64 hex digits: 32 random bytes the server proves it knows>
// The file names a port and never an address: the client only ever connects
// to 127.0.0.1.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace sharelink {

struct Endpoint {
  uint16_t port = 0;
  pid_t processId = 0;
  uint8_t token[32] = {};
};

// $XDG_RUNTIME_DIR; empty when it is not set or not absolute.
std::string DefaultRuntimeFolder();
// <runtimeFolder>/lumaro/exr9e.endpoint
std::string EndpointPath(const std::string& runtimeFolder);

// Reads the endpoint file and checks it: the folder a real folder owned by
// `owner` with no access for group or others, the file a regular file (not a
// link) owned by `owner` with no access for group or others, exactly the
// three lines above, and a process of that id running. False with the reason
// in *reason (which never holds the token).
bool ReadEndpoint(const std::string& runtimeFolder, uid_t owner, Endpoint* endpoint, std::string* reason);

}  // namespace sharelink
