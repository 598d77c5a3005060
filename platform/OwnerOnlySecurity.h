#pragma once
// Windows only: security attributes that let the current user, and no one else, open what is
// made with them (a temporary folder, a simulator's pipe).

#include <windows.h>

class COwnerOnlySecurity {
 public:
  COwnerOnlySecurity();
  ~COwnerOnlySecurity();
  COwnerOnlySecurity(const COwnerOnlySecurity&) = delete;
  COwnerOnlySecurity& operator=(const COwnerOnlySecurity&) = delete;

  // nullptr when the user's identity could not be read: then nothing may be made with it.
  SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};
