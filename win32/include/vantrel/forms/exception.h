#pragma once
// The toolkit's exception class: what handlers raise and the exception box shows.
#include <exception>
#include <string>

namespace vantrel::forms {

class Exception : public std::exception {
 public:
  explicit Exception(std::u16string message);
  const std::u16string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};

// A Windows call that failed: the message is `what` followed by the system's reason.
class EOSError : public Exception {
 public:
  EOSError(std::u16string message, unsigned long code) : Exception(std::move(message)), code_(code) {}
  unsigned long Code() const noexcept { return code_; }

 private:
  unsigned long code_;
};

// The text of any exception: the toolkit's own message as it is; another's `what` read as
// UTF-8, or where it is not UTF-8 in the system's ANSI code page, which is what the C and
// C++ run-time libraries of Windows write their messages in.
std::u16string MessageOf(const std::exception& e);

}  // namespace vantrel::forms
