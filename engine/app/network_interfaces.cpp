/*
 * Lists the machine's network interfaces and decides whether one of them looks usable. The
 * system's entries are folded into one record per interface name, and anyNetworkUsable judges
 * those records alone, without asking the system again. No traffic is sent, so a true result does
 * not prove that a remote host answers.
 */
#include "engine/app/network_interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

namespace hauler {

std::vector<NetworkInterface> listNetworkInterfaces() {
  std::vector<NetworkInterface> out;
  ifaddrs* list = nullptr;
  // A failed query gives an empty list, which anyNetworkUsable reports as no network.
  if (getifaddrs(&list) != 0) return out;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    // getifaddrs lists one entry per address; merge them by interface name.
    auto it = std::find_if(out.begin(), out.end(), [&](const NetworkInterface& i) { return i.name == a->ifa_name; });
    if (it == out.end()) {
      out.push_back({a->ifa_name, (a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_RUNNING) != 0,
                     (a->ifa_flags & IFF_LOOPBACK) != 0, false});
      it = out.end() - 1;
    }
    // An entry can come without an address; its interface stays listed, and another entry may
    // still set hasAddress.
    if (!a->ifa_addr) continue;
    if (a->ifa_addr->sa_family == AF_INET) it->hasAddress = true;
    if (a->ifa_addr->sa_family == AF_INET6) {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      if (!IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) it->hasAddress = true;
    }
  }
  freeifaddrs(list);
  return out;
}

bool anyNetworkUsable(const std::vector<NetworkInterface>& interfaces) {
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [](const NetworkInterface& i) { return i.up && i.running && !i.loopback && i.hasAddress; });
}

}  // namespace hauler
