// The image registry: handles from 1 upward, never reused in a run; the screen and the drawing
// target; the screen's lock and the area written since the window thread's last frame.
#include "platform/images/image_store.h"

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstring>
#include <memory>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/base/errors.h"
#include "platform/images/screen_snapshot.h"
#include "platform/images/testing.h"

// Pixels are written only with the screen's lock in hand: an image hands out read-only rows,
// and the view that hands out writable ones holds the lock, is made only from a writable image
// and cannot be copied out of the scope that made it.
template <typename T>
concept HandsOutWritableRows = requires(T& t) {
  { t.Row(0) } -> std::same_as<uint32_t*>;
};
static_assert(!HandsOutWritableRows<Image>);
static_assert(HandsOutWritableRows<const PixelView>);
static_assert(!std::is_constructible_v<PixelView, const Image&>);
static_assert(!std::is_copy_constructible_v<PixelView> && !std::is_move_constructible_v<PixelView>);

namespace {

constexpr int kStartWidth = 800;
constexpr int kStartHeight = 600;

// A rectangle, both ends included; empty when inside out.
struct Area {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  bool Empty() const { return right < left || bottom < top; }
  void Add(int l, int t, int r, int b) {
    if (Empty()) {
      *this = Area{l, t, r, b};
      return;
    }
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
  }
};

// What was written on the screen since the last frame: each row's span of columns (the clock
// and the totals far apart on the screen stay two small areas) and the rows' bounds.
struct Written {
  std::vector<int> left;  // per row; left > right: nothing
  std::vector<int> right;
  Area bounds;
  void Clear(int height) {
    left.assign(static_cast<std::size_t>(height), 0);
    right.assign(static_cast<std::size_t>(height), -1);
    bounds = Area{};
  }
};

struct Store {
  // Changed only on the program thread and only under `screenMutex`, so the program thread may
  // read it without the lock while the window thread reads it with the lock.
  std::unordered_map<ImageHandle, std::unique_ptr<Image>> images;
  ImageHandle nextHandle = 1;
  ImageHandle screen = 0;
  ImageHandle target = 0;
  Image* screenImage = nullptr;
  std::mutex screenMutex;
  // Under screenMutex: which screen image is shown (counts replacements), and what was written
  // on it since the last frame.
  uint64_t screenSerial = 1;
  Written written;
  // Set while the window thread waits for the lock: the program thread, which draws without a
  // pause, steps aside so that frames are not starved.
  std::atomic<int> snapshotWaiting{0};
};

Store& TheStore() {
  static Store* store = [] {
    auto* s = new Store;
    auto image = std::make_unique<Image>(kStartWidth, kStartHeight);
    image->Allocate();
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
  auto image = std::make_unique<Image>(width, height, pixels);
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
  s.screenImage->Allocate();  // the window thread reads the screen's pixels directly
  ++s.screenSerial;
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

namespace {

// Off every image: marks nothing.
constexpr Rect kNothing{{-1, -1}, {-1, -1}};

Rect WholeImage(const Image& image) { return Rect{{0, 0}, {image.width - 1, image.height - 1}}; }

// Under screenMutex.
void AddWritten(Store& s, Rect area) {
  const Image& screen = *s.screenImage;
  const int left = std::max(std::min(area.first.x, area.second.x), 0);
  const int right = std::min(std::max(area.first.x, area.second.x), screen.width - 1);
  const int top = std::max(std::min(area.first.y, area.second.y), 0);
  const int bottom = std::min(std::max(area.first.y, area.second.y), screen.height - 1);
  if (left > right || top > bottom) return;
  Written& w = s.written;
  if (w.left.size() != static_cast<std::size_t>(screen.height)) w.Clear(screen.height);
  w.bounds.Add(left, top, right, bottom);
  for (int y = top; y <= bottom; ++y) {
    const auto row = static_cast<std::size_t>(y);
    if (w.left[row] > w.right[row]) {
      w.left[row] = left;
      w.right[row] = right;
    } else {
      w.left[row] = std::min(w.left[row], left);
      w.right[row] = std::max(w.right[row], right);
    }
  }
}

}  // namespace

PixelView::PixelView(Image& image) : PixelView(image, WholeImage(image)) {}

PixelView::PixelView(Image& image, Rect area) : image_(image) {
  Store& s = TheStore();
  if (&image == s.screenImage) {
    while (s.snapshotWaiting.load(std::memory_order_acquire) != 0) std::this_thread::yield();
    s.screenMutex.lock();
    locked_ = true;
    AddWritten(s, area);
  }
}

PixelView::PixelView(Image& image, TextRowsFromCursor rows) : PixelView(image, kNothing) {
  if (!locked_) return;
  printing_ = true;
  firstRow_ = image.cursorRow;
  rowHeight_ = rows.rowHeight;
}

PixelView::~PixelView() {
  if (!locked_) return;
  Store& s = TheStore();
  if (printing_ && &image_ == s.screenImage) {
    const long long height = rowHeight_;
    const long long rows = std::max(image_.cursorRow - firstRow_ + 1, 1);
    AddWritten(s, RowBand(image_, (firstRow_ - 1) * height, rows * height));
  }
  s.screenMutex.unlock();
}

void PixelView::MarkWritten(Rect area) const {
  if (locked_) AddWritten(TheStore(), area);
}

Rect RowBand(const Image& image, long long top, long long rows) {
  const long long first = std::clamp(top, 0LL, static_cast<long long>(image.height));
  const long long last = std::clamp(top + rows - 1, -1LL, static_cast<long long>(image.height) - 1);
  return Rect{{0, static_cast<int>(first)}, {image.width - 1, static_cast<int>(last)}};
}

bool TakeScreenSnapshot(ScreenSnapshot& snapshot) {
  Store& s = TheStore();
  s.snapshotWaiting.fetch_add(1, std::memory_order_acq_rel);
  std::lock_guard lock(s.screenMutex);
  s.snapshotWaiting.fetch_sub(1, std::memory_order_acq_rel);
  const Image& screen = *s.screenImage;
  if (snapshot.pixels.empty() || snapshot.width != screen.width ||
      snapshot.height != screen.height) {
    // A new size: the only whole copy, once per size.
    snapshot.width = screen.width;
    snapshot.height = screen.height;
    snapshot.pixels.assign(screen.Row(0), screen.Row(0) + screen.Count());
    snapshot.screenSerial = s.screenSerial;
    snapshot.resized = true;
    snapshot.changed = WholeImage(screen);
    s.written.Clear(screen.height);
    return true;
  }
  snapshot.resized = false;
  if (snapshot.screenSerial != s.screenSerial) {
    // Another image of the same size became the screen: compare all of it.
    snapshot.screenSerial = s.screenSerial;
    AddWritten(s, WholeImage(screen));
  }
  Written& w = s.written;
  if (w.bounds.Empty()) return false;
  // Only what differs from the frame before counts: drawing the same pixels again is no change.
  Area changed;
  for (int y = w.bounds.top; y <= w.bounds.bottom; ++y) {
    const auto row = static_cast<std::size_t>(y);
    const int left = std::exchange(w.left[row], 0);
    const int right = std::exchange(w.right[row], -1);
    if (left > right) continue;
    const int width = right - left + 1;
    const uint32_t* from = screen.Row(y) + left;
    uint32_t* to = snapshot.pixels.data() + row * static_cast<std::size_t>(snapshot.width) + left;
    if (std::memcmp(from, to, static_cast<std::size_t>(width) * sizeof(uint32_t)) == 0) continue;
    int first = 0;
    while (from[first] == to[first]) ++first;
    int last = width - 1;
    while (from[last] == to[last]) --last;
    std::copy(from + first, from + last + 1, to + first);
    changed.Add(left + first, y, left + last, y);
  }
  w.bounds = Area{};
  if (changed.Empty()) return false;
  snapshot.changed = Rect{{changed.left, changed.top}, {changed.right, changed.bottom}};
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
