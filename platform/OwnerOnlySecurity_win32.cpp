#include "OwnerOnlySecurity.h"

// windows.h (through the header) first: sddl.h needs its types.
#include <sddl.h>

#include <string>
#include <vector>

COwnerOnlySecurity::COwnerOnlySecurity() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  wchar_t* sid = nullptr;
  if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
    ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid);
  ::CloseHandle(token);
  if (!sid) return;
  // Protected (no inherited entries), full access for this user only, passed on to what is inside.
  const std::wstring sddl = L"D:P(A;OICI;GA;;;" + std::wstring(sid) + L")";
  ::LocalFree(sid);
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr))
    descriptor_ = nullptr;
  attributes_.nLength = sizeof attributes_;
  attributes_.lpSecurityDescriptor = descriptor_;
  attributes_.bInheritHandle = FALSE;
}

COwnerOnlySecurity::~COwnerOnlySecurity() {
  if (descriptor_) ::LocalFree(descriptor_);
}
