/*
 * A deque under a mutex: Post appends at the back and Peek removes from the front, so messages
 * leave in the order they were posted.
 */
#include "ThreadMessageQueue.h"

void CThreadMessageQueue::Post(const ThreadMessage& message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(message);
}

std::optional<ThreadMessage> CThreadMessageQueue::Peek() {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return std::nullopt;
  ThreadMessage message = messages_.front();
  messages_.pop_front();
  return message;
}

size_t CThreadMessageQueue::Size() const {
  std::lock_guard lock(mutex_);
  return messages_.size();
}
