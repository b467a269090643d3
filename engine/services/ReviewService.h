// The in-app review service front: the game creates a review manager, requests a review flow and, with
// the ticket, launches it; each step is a ReviewOperation it waits on without blocking a frame. A
// provider does the work (ScriptedReviewProvider in tests and headless runs, DesktopReviewProvider on
// the desktop). Completions from any thread are queued and applied at the start of the next frame on
// the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/services/ReviewProvider.h"

namespace nl {

class ReviewService;

// The review service's manager, as the game holds it.
class ReviewManager {
 public:
  explicit ReviewManager(ReviewService& service) : service_(service) {}
  std::shared_ptr<ReviewOperation> RequestReviewFlow();
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

 private:
  ReviewService& service_;
};

class ReviewService : public Subsystem, public ReviewCompletions {
 public:
  explicit ReviewService(std::unique_ptr<ReviewProvider> provider);
  ~ReviewService() override;

  void SetProvider(std::unique_ptr<ReviewProvider> provider);
  ReviewProvider& Provider() { return *provider_; }
  template <class T>
  T* ProviderAs() {
    return dynamic_cast<T*>(provider_.get());
  }

  std::shared_ptr<ReviewManager> CreateManager();

  // From the managers.
  std::shared_ptr<ReviewOperation> Request();
  std::shared_ptr<ReviewOperation> Launch(const ReviewInfo& info);

  // ReviewCompletions: any thread.
  void Complete(uint64_t operation, ReviewErrorCode error, std::optional<ReviewInfo> info) override;
  // Applies queued completions (main thread); the frame loop calls it through OnPollInput.
  void DeliverCompletions();
  // Operations started and not completed yet.
  size_t Pending() const { return operations_.size(); }

  void OnPollInput(Scene& scene) override;
  void OnShutdown(Scene& scene) override;

 private:
  struct Done {
    uint64_t operation;
    ReviewErrorCode error;
    std::optional<ReviewInfo> info;
  };
  std::shared_ptr<ReviewOperation> Track(uint64_t& id);

  std::unique_ptr<ReviewProvider> provider_;
  std::map<uint64_t, std::weak_ptr<ReviewOperation>> operations_;
  uint64_t nextOperation_ = 1;
  std::mutex mutex_;
  std::vector<Done> queue_;  // guarded by mutex_
};

}  // namespace nl
