#pragma once
// What the game asks of the operating system: open a link, know its package identifier,
// tell whether a network is there, and quit.
#include <functional>
#include <string>

#include "engine/core/subsystem.h"

namespace hauler {

class AppServices : public Subsystem {
 public:
  /// Hands a checked link to the system; true when it was handed over.
  using UrlLauncher = std::function<bool(const std::string& url)>;
  using ToastHandler = std::function<void(const std::string& text)>;
  /// Says whether any network other than loopback is up.
  using NetworkProbe = std::function<bool()>;

  /// Opens links in the system browser and probes the machine's network interfaces.
  AppServices();

  /// Opens an http or https link in the browser; a store link is shown as a toast; anything
  /// else is refused with a warning. True when the link was opened or shown.
  bool openUrl(const std::string& url);
  /// Replaces the browser launcher (tests, other platforms).
  void setUrlLauncher(UrlLauncher launcher) { launcher_ = std::move(launcher); }
  /// Shows short messages to the player; until one is set, toasts go to the log.
  void setToastHandler(ToastHandler handler) { toast_ = std::move(handler); }
  void showToast(const std::string& text) const;

  /// Puts text on the clipboard (the desktop's when a window is open); the last text copied
  /// is kept either way. False when the system refused it.
  bool copyToClipboard(const std::string& text);
  const std::string& clipboardText() const { return clipboard_; }
  void setClipboardHandler(UrlLauncher handler) { clipboardHandler_ = std::move(handler); }

  /// The app's package identifier, fixed at build time.
  const std::string& packageId() const { return packageId_; }

  /// Asks the main loop to end after the current frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  bool isNetworkReachable() const;
  /// Forces "no network" (the --offline switch), whatever the interfaces say.
  void setOffline(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }
  void setNetworkProbe(NetworkProbe probe) { probe_ = std::move(probe); }

  /// Base address of the remote configuration server (scheme, host, port, optional folder,
  /// no trailing slash); empty when none is set, and then nothing is downloaded.
  const std::string& configServerUrl() const { return configServerUrl_; }
  void setConfigServerUrl(std::string url);

 private:
  UrlLauncher launcher_;
  UrlLauncher clipboardHandler_;
  std::string clipboard_;
  ToastHandler toast_;
  NetworkProbe probe_;
  std::string packageId_;
  std::string configServerUrl_;
  bool quitRequested_ = false;
  bool offline_ = false;
};

/// Starts the desktop's link opener (xdg-open) on `url`, with no shell in between.
bool openInSystemBrowser(const std::string& url);

}  // namespace hauler
