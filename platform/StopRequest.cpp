/*
 * Supplies one shared request that answers 0 to each poll.
 */
#include "StopRequest.h"

namespace {

class CNeverStop final : public IStopRequest {
 public:
  int StopSignal() override { return 0; }
};

}  // namespace

IStopRequest& NeverStopRequest() {
  static CNeverStop never;
  return never;
}
