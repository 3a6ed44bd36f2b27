/*
 * Keeps one process-wide flag, false until set, and atomic so that threads may share it.
 */
#include "platform/services/install_mode.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<bool> insideAuthoringTool{false};
}  // namespace

bool runsInAuthoringTool() { return insideAuthoringTool.load(); }
void setRunsInAuthoringTool(bool inside) { insideAuthoringTool.store(inside); }

}  // namespace platform
