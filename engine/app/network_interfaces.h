#pragma once
// The machine's network interfaces, as far as reachability needs them.
#include <string>
#include <vector>

namespace hauler {

struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 address, or an IPv6 one outside the link-local range
};

std::vector<NetworkInterface> listNetworkInterfaces();

/// True when some interface other than loopback is up, running and has a usable address.
bool anyNetworkUsable(const std::vector<NetworkInterface>& interfaces);

}  // namespace hauler
