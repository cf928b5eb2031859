#include "renderer/Renderer_PicturePrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/Core_Path.h"
#include "renderer/Internal_TextureCache.h"
#include "renderer/Internal_TextureLevels.h"
#include "renderer/Renderer_RenderingContext.h"

namespace Renderer {

namespace {

enum class Stage { Waiting, Decoding, Done };

struct Entry {
  std::string nativePath;
  // The file's size: the largest pictures are begun first, so the last
  // one to finish is never a large one begun late.
  std::uintmax_t bytes = 0;
  Stage stage = Stage::Waiting;
  bool decoded = false;
  DecodedImage image;
  // With a plan the image holds only the picture's size, and the levels
  // its pixels.
  bool planned = false;
  TextureLevelPlan plan;
  std::vector<DecodedImage> levels;
};

// Levels as TextureOGL makes and converts them before it sends them.
std::vector<DecodedImage> MakeLevels(DecodedImage& picture, const TextureLevelPlan& plan) {
  std::vector<std::pair<int, int>> sizes;
  for (const LevelSize& size :
       TextureLevelSizes(picture.width, picture.height, plan.mipmaps, plan.nonPowerOfTwo, plan.maxSize))
    sizes.emplace_back(size.width, size.height);
  std::vector<DecodedImage> levels;
  if (sizes.size() == 1 && sizes[0].first == picture.width && sizes[0].second == picture.height) {
    ConvertToSurfacePixelsInPlace(picture);
    levels.push_back(std::move(picture));
    return levels;
  }
  ForEachLevel(picture, sizes, [&levels](size_t, const DecodedImage& level) {
    DecodedImage converted;
    converted.width = level.width;
    converted.height = level.height;
    converted.pixels.resize(static_cast<size_t>(level.width) * level.height * 4);
    ConvertToSurfacePixels(level, converted.pixels.data());
    levels.push_back(std::move(converted));
  });
  return levels;
}

struct Worker {
  std::thread thread;
  bool done = false;
};

struct Prefetch {
  std::mutex mutex;
  std::condition_variable changed;
  std::list<Entry> entries;
  std::list<Worker> workers;
  size_t running = 0;
  // Threads other than the workers decoding an entry while they wait.
  size_t helping = 0;

  // Decodes one waiting entry with the lock released: a worker takes the
  // largest, a thread that waits the first asked for (the one it needs
  // next). False when none waits.
  bool DecodeOne(std::unique_lock<std::mutex>& lock, bool largest) {
    auto next = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->stage != Stage::Waiting) continue;
      if (next == entries.end() || (largest && it->bytes > next->bytes)) next = it;
      if (!largest) break;
    }
    if (next == entries.end()) return false;
    next->stage = Stage::Decoding;
    // Entries are only erased once done, so this one stays put unlocked.
    Entry& entry = *next;
    lock.unlock();
    DecodedImage image;
    const bool decoded = DecodeImageFile(entry.nativePath.c_str(), image);
    std::vector<DecodedImage> levels;
    if (decoded && entry.planned) {
      const int width = image.width, height = image.height;
      levels = MakeLevels(image, entry.plan);
      image = DecodedImage();
      image.width = width;
      image.height = height;
    }
    lock.lock();
    entry.image = std::move(image);
    entry.levels = std::move(levels);
    entry.decoded = decoded;
    entry.stage = Stage::Done;
    changed.notify_all();
    return true;
  }

  void Work(Worker& self) {
    std::unique_lock<std::mutex> lock(mutex);
    while (DecodeOne(lock, true)) {
    }
    --running;
    self.done = true;
  }

  // Until `entry` is done, the caller decodes what waits instead of idling.
  void WaitFor(std::unique_lock<std::mutex>& lock, const Entry& entry) {
    while (entry.stage != Stage::Done) {
      ++helping;
      const bool decodedOne = DecodeOne(lock, false);
      --helping;
      changed.notify_all();
      if (!decodedOne) changed.wait(lock, [&entry] { return entry.stage == Stage::Done; });
    }
  }
};

// Never destroyed: a worker still running at exit must find it there.
Prefetch& Shared() {
  static Prefetch* shared = new Prefetch();
  return *shared;
}

// A core is left to the thread that makes the textures.
size_t WorkerLimit() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 2 ? std::min<size_t>(cores - 1, 4) : 1;
}

}  // namespace

namespace {

void StartPlanned(const std::vector<std::string>& fileNames, const TextureLevelPlan* plan) {
  // Pictures decoded for textures that were never made go with the cache.
  TextureCache::SetDestroyHook(&PicturePrefetch::Drop);
  std::vector<std::pair<std::string, std::uintmax_t>> files;
  for (const std::string& name : fileNames) {
    std::string native = Core::ToNativePath(name);
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(native, error);
    files.emplace_back(std::move(native), error ? 0 : bytes);
  }
  Prefetch& p = Shared();
  std::unique_lock<std::mutex> lock(p.mutex);
  const TextureCache* cache = TextureCache::Get();
  size_t waiting = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    // A texture made already takes nothing from here.
    if (cache != nullptr && cache->Find(fileNames[i].c_str()) != nullptr) continue;
    const std::string& native = files[i].first;
    bool known = false;
    for (const Entry& e : p.entries) known = known || e.nativePath == native;
    if (known) continue;
    p.entries.emplace_back();
    p.entries.back().nativePath = native;
    p.entries.back().bytes = files[i].second;
    if (plan != nullptr) {
      p.entries.back().planned = true;
      p.entries.back().plan = *plan;
    }
  }
  for (const Entry& e : p.entries) waiting += e.stage == Stage::Waiting ? 1 : 0;
  // Workers that ran out of files have finished or are about to.
  std::vector<std::thread> finished;
  for (auto it = p.workers.begin(); it != p.workers.end();) {
    if (!it->done) {
      ++it;
      continue;
    }
    finished.push_back(std::move(it->thread));
    it = p.workers.erase(it);
  }
  while (p.running < std::min(waiting, WorkerLimit())) {
    p.workers.emplace_back();
    Worker& worker = p.workers.back();
    try {
      worker.thread = std::thread([&p, &worker] { p.Work(worker); });
      ++p.running;
    } catch (const std::system_error&) {
      // Without workers every texture decodes its own file, as before.
      p.workers.pop_back();
      if (p.running == 0) p.entries.clear();
      break;
    }
  }
  lock.unlock();
  for (std::thread& t : finished) t.join();
}

std::list<Entry>::iterator Named(Prefetch& p, const std::string& nativePath) {
  return std::find_if(p.entries.begin(), p.entries.end(),
                      [&nativePath](const Entry& e) { return e.nativePath == nativePath; });
}

}  // namespace

void PicturePrefetch::Start(const std::vector<std::string>& fileNames) { StartPlanned(fileNames, nullptr); }

void PicturePrefetch::StartForTextures(const std::vector<std::string>& fileNames, bool mipmaps) {
  if (!RenderingContext::IsAnyCurrent()) {
    StartPlanned(fileNames, nullptr);
    return;
  }
  const TextureLevelPlan plan = CurrentLevelPlan(mipmaps);
  StartPlanned(fileNames, &plan);
}

bool PicturePrefetch::TakeLevels(const char* fileName, const TextureLevelPlan& plan, int& width, int& height,
                                 std::vector<DecodedImage>& levels) {
  if (fileName == nullptr) return false;
  Prefetch& p = Shared();
  std::unique_lock<std::mutex> lock(p.mutex);
  const std::string native = Core::ToNativePath(fileName);
  const auto it = Named(p, native);
  if (it != p.entries.end()) {
    if (!it->planned || !(it->plan == plan)) return false;
    if (it->stage == Stage::Waiting) {
      // Not begun: made here rather than behind the others.
      p.entries.erase(it);
      lock.unlock();
      DecodedImage picture;
      if (!DecodeImageFile(native.c_str(), picture)) return false;
      width = picture.width;
      height = picture.height;
      levels = MakeLevels(picture, plan);
      return true;
    }
    p.WaitFor(lock, *it);
    const bool decoded = it->decoded;
    if (decoded) {
      width = it->image.width;
      height = it->image.height;
      levels.swap(it->levels);
    }
    p.entries.erase(it);
    return decoded;
  }
  return false;
}

bool PicturePrefetch::Take(const char* fileName, DecodedImage& out) {
  if (fileName == nullptr) return false;
  Prefetch& p = Shared();
  std::unique_lock<std::mutex> lock(p.mutex);
  const std::string native = Core::ToNativePath(fileName);
  const auto it = Named(p, native);
  if (it != p.entries.end()) {
    if (it->stage == Stage::Waiting) {
      // Not begun: decoded here rather than behind the others.
      p.entries.erase(it);
      lock.unlock();
      return DecodeImageFile(native.c_str(), out);
    }
    p.WaitFor(lock, *it);
    // Made into levels of another plan: the picture itself is gone.
    const bool decoded = it->decoded && !it->planned;
    if (decoded) {
      out.width = it->image.width;
      out.height = it->image.height;
      out.pixels.swap(it->image.pixels);
    }
    p.entries.erase(it);
    return decoded;
  }
  return false;
}

void PicturePrefetch::Drop() {
  Prefetch& p = Shared();
  std::unique_lock<std::mutex> lock(p.mutex);
  for (auto it = p.entries.begin(); it != p.entries.end();)
    it = it->stage == Stage::Waiting ? p.entries.erase(it) : std::next(it);
  std::list<Worker> workers;
  workers.swap(p.workers);
  lock.unlock();
  for (Worker& w : workers)
    if (w.thread.joinable()) w.thread.join();
  lock.lock();
  p.changed.wait(lock, [&p] { return p.helping == 0; });
  p.entries.clear();
}

size_t PicturePrefetch::Pending() {
  Prefetch& p = Shared();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.entries.size();
}

}  // namespace Renderer
