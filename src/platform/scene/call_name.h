#pragma once
// The name a routine or a scheduled call goes by. Most are the names of member functions
// (memberName), which the program holds for as long as it runs: those are kept as they stand, so
// starting a routine or scheduling a call by one allocates nothing. A name made at run time is
// kept as a copy.
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class CallName {
 public:
  CallName() = default;
  explicit CallName(std::string made) : made_(std::move(made)) {}
  // `lasting` must outlive every use of the name: a name the compiler spelled.
  static CallName ofCode(std::string_view lasting) {
    CallName name;
    name.lasting_ = lasting;
    return name;
  }

  std::string_view view() const { return made_.empty() ? lasting_ : std::string_view(made_); }
  bool empty() const { return view().empty(); }
  void clear() {
    made_.clear();
    lasting_ = {};
  }
  friend bool operator==(const CallName& a, std::string_view b) { return a.view() == b; }

 private:
  std::string_view lasting_;
  std::string made_;
};

}  // namespace platform
