// The image registry: handles from 1 upward, never reused in a run; the screen and the drawing
// target; the screen's lock and change counter for the window thread's snapshots.
#include "platform/image_store.h"

#include <atomic>
#include <memory>
#include <thread>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/internal.h"
#include "platform/testing.h"

namespace {

constexpr int kStartWidth = 800;
constexpr int kStartHeight = 600;

struct Store {
  // Changed only on the program thread and only under `screenMutex`, so the program thread may
  // read it without the lock while the window thread reads it with the lock.
  std::unordered_map<ImageHandle, std::unique_ptr<Image>> images;
  ImageHandle nextHandle = 1;
  ImageHandle screen = 0;
  ImageHandle target = 0;
  Image* screenImage = nullptr;
  std::mutex screenMutex;
  uint64_t generation = 1;  // under screenMutex
  // Set while the window thread waits for the lock: the program thread, which draws without a
  // pause, steps aside so that frames are not starved.
  std::atomic<int> snapshotWaiting{0};
};

Store& TheStore() {
  static Store* store = [] {
    auto* s = new Store;
    auto image = std::make_unique<Image>();
    image->width = kStartWidth;
    image->height = kStartHeight;
    image->pixels.assign(static_cast<std::size_t>(kStartWidth) * kStartHeight, 0);
    const ImageHandle handle = s->nextHandle++;
    s->screenImage = image.get();
    s->images.emplace(handle, std::move(image));
    s->screen = handle;
    s->target = handle;
    return s;
  }();
  return *store;
}

}  // namespace

ImageHandle StoreCreateImage(int width, int height, std::vector<uint32_t> pixels) {
  Store& s = TheStore();
  auto image = std::make_unique<Image>();
  image->width = width;
  image->height = height;
  if (pixels.size() == image->Count()) image->pixels.assign(pixels.begin(), pixels.end());
  std::lock_guard lock(s.screenMutex);
  const ImageHandle handle = s.nextHandle++;
  s.images.emplace(handle, std::move(image));
  return handle;
}

Image* StoreFind(ImageHandle handle) {
  Store& s = TheStore();
  if (handle == kScreenImage) return s.screenImage;
  auto found = s.images.find(handle);
  return found == s.images.end() ? nullptr : found->second.get();
}

Image* StoreFindOrRaise(ImageHandle handle, SourceLine where) {
  Image* image = StoreFind(handle);
  if (image == nullptr) RaiseError(kErrInvalidHandle, where);
  return image;
}

Image& StoreTarget() {
  Store& s = TheStore();
  return *s.images.at(s.target);
}

ImageHandle StoreTargetHandle() { return TheStore().target; }

void StoreSetTarget(ImageHandle realHandle) { TheStore().target = realHandle; }

ImageHandle StoreScreenHandle() { return TheStore().screen; }

void StoreSetScreen(ImageHandle realHandle) {
  Store& s = TheStore();
  std::lock_guard lock(s.screenMutex);
  s.screen = realHandle;
  s.screenImage = s.images.at(realHandle).get();
  s.screenImage->Pixels();  // the window thread reads the screen's pixels directly
  ++s.generation;
}

ImageHandle StoreResolve(ImageHandle handle) {
  return handle == kScreenImage ? TheStore().screen : handle;
}

void StoreRelease(ImageHandle realHandle) {
  Store& s = TheStore();
  std::lock_guard lock(s.screenMutex);
  s.images.erase(realHandle);
  if (s.target == realHandle) s.target = s.screen;
}

void StoreReleaseAllBut(ImageHandle keep) {
  Store& s = TheStore();
  std::lock_guard lock(s.screenMutex);
  for (auto it = s.images.begin(); it != s.images.end();) {
    if (it->first == keep)
      ++it;
    else
      it = s.images.erase(it);
  }
  if (s.images.find(s.target) == s.images.end()) s.target = s.screen;
}

int StoreCount() { return static_cast<int>(TheStore().images.size()); }

PixelWriteGuard::PixelWriteGuard(const Image* image) {
  Store& s = TheStore();
  if (image != nullptr && image == s.screenImage) {
    while (s.snapshotWaiting.load(std::memory_order_acquire) != 0) std::this_thread::yield();
    s.screenMutex.lock();
    locked_ = true;
  }
}

PixelWriteGuard::~PixelWriteGuard() {
  if (!locked_) return;
  Store& s = TheStore();
  ++s.generation;
  s.screenMutex.unlock();
}

bool TakeScreenSnapshot(ScreenSnapshot& snapshot) {
  Store& s = TheStore();
  s.snapshotWaiting.fetch_add(1, std::memory_order_acq_rel);
  std::lock_guard lock(s.screenMutex);
  s.snapshotWaiting.fetch_sub(1, std::memory_order_acq_rel);
  if (snapshot.generation == s.generation && !snapshot.pixels.empty()) return false;
  const Image& screen = *s.screenImage;
  snapshot.width = screen.width;
  snapshot.height = screen.height;
  snapshot.pixels.assign(screen.pixels.begin(), screen.pixels.end());
  snapshot.generation = s.generation;
  return true;
}

void ResetGraphicsForTests() {
  Store& s = TheStore();
  const ImageHandle handle = StoreCreateImage(kStartWidth, kStartHeight);
  StoreSetScreen(handle);
  StoreReleaseAllBut(handle);
  s.target = handle;
}

int CountLiveImages() { return StoreCount(); }
