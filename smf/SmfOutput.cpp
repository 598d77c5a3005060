/*
 * Appends to the caller's vector and turns its allocation exceptions into the 0 that the writing
 * methods pass up.
 */
#include "SmfOutput.h"

#include <new>
#include <stdexcept>

int CSmfMemoryOutput::Write(const void* bytes, size_t count) {
  const auto* first = static_cast<const uint8_t*>(bytes);
  try {
    bytes_.insert(bytes_.end(), first, first + count);
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::length_error&) {
    return 0;
  }
  return 1;
}
