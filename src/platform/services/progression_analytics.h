#pragma once
// The progression analytics client: the start, completion or failure of a named stage of play.
#include <string_view>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

std::string_view progressionStatusName(ProgressionStatus status);

class ProgressionAnalytics {
 public:
  void initialize();
  bool isInitialized() const { return initialized_; }
  // Sent whether or not the client is initialised yet; the outbox keeps it either way.
  void addProgressionEvent(ProgressionStatus status, std::string_view progression);

  void reset() { initialized_ = false; }  // as at the start of a run (tests)

 private:
  bool initialized_ = false;
};

ProgressionAnalytics& progressionAnalytics();

}  // namespace platform
