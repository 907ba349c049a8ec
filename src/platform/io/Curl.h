// libcurl's one-time set-up, shared by the mail and HTTP senders.
#pragma once

namespace tamvex {

// curl_global_init, once per process (thread-safe).
void initCurl();

}  // namespace tamvex
