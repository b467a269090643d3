/*
 * Numbers each review operation, passes that number to the provider and uses it to match the
 * answer to the operation the game holds. Complete only queues, under the mutex. OnPollInput runs
 * the provider's frame first and then applies the queue, so an answer given inside Frame arrives
 * in that same frame.
 */
#include "engine/services/ReviewService.h"

namespace nl {

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() { return service_.Request(); }

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) { return service_.Launch(info); }

ReviewService::ReviewService(std::unique_ptr<ReviewProvider> provider) { SetProvider(std::move(provider)); }

ReviewService::~ReviewService() = default;

void ReviewService::SetProvider(std::unique_ptr<ReviewProvider> provider) {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }
  provider_ = std::move(provider);
  provider_->Attach(*this);
}

std::shared_ptr<ReviewManager> ReviewService::CreateManager() { return std::make_shared<ReviewManager>(*this); }

// The map keeps a weak pointer, so the caller's shared pointer is what keeps the operation alive.
std::shared_ptr<ReviewOperation> ReviewService::Track(uint64_t& id) {
  auto op = std::make_shared<ReviewOperation>();
  id = nextOperation_++;
  operations_[id] = op;
  return op;
}

std::shared_ptr<ReviewOperation> ReviewService::Request() {
  uint64_t id = 0;
  auto op = Track(id);
  provider_->RequestReviewFlow(id);
  return op;
}

std::shared_ptr<ReviewOperation> ReviewService::Launch(const ReviewInfo& info) {
  uint64_t id = 0;
  auto op = Track(id);
  provider_->LaunchReviewFlow(id, info);
  return op;
}

void ReviewService::Complete(uint64_t operation, ReviewErrorCode error, std::optional<ReviewInfo> info) {
  std::lock_guard lock(mutex_);
  queue_.push_back({operation, error, info});
}

void ReviewService::DeliverCompletions() {
  std::vector<Done> done;
  {
    std::lock_guard lock(mutex_);
    // The swap keeps the lock short: a provider thread calling Complete never waits for the loop
    // below.
    done.swap(queue_);
  }
  for (const Done& d : done) {
    auto it = operations_.find(d.operation);
    if (it == operations_.end()) continue;  // completed twice: the first one counts
    // If the game has dropped its operation the lock gives null; the entry is erased all the same.
    if (auto op = it->second.lock()) op->Complete(d.error, d.info);
    operations_.erase(it);
  }
}

void ReviewService::OnPollInput(Scene& scene) {
  provider_->Frame(scene);
  DeliverCompletions();
}

void ReviewService::OnShutdown(Scene&) {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace nl
