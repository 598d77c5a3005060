#pragma once
// A private X server (Xvfb) on a display number no other server holds, with a small window
// manager (openbox) on it: keyboard focus, window activation, Alt+F4 and the close box then work
// as on a desktop. Both end with the object.

#include <sys/types.h>

#include <string>

class CXSession {
 public:
  CXSession() = default;
  ~CXSession();
  CXSession(const CXSession&) = delete;
  CXSession& operator=(const CXSession&) = delete;

  // Empty once both run and the window manager has taken the screen, else what went wrong.
  std::string Start();
  // ":N", for DISPLAY.
  const std::string& Display() const { return display_; }

 private:
  std::string display_;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
};
