#include "StopRequest.h"

namespace {

class CNeverStop final : public IStopRequest {
 public:
  int StopSignal() override { return 0; }
};

CNeverStop g_never;
IStopRequest* g_current = nullptr;

}  // namespace

IStopRequest& CurrentStopRequest() { return g_current ? *g_current : g_never; }
void SetCurrentStopRequest(IStopRequest* request) { g_current = request; }
