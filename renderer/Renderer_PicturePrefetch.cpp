#include "renderer/Renderer_PicturePrefetch.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/Core_Path.h"

namespace Renderer {

namespace {

enum class Stage { Waiting, Decoding, Done };

struct Entry {
  std::string nativePath;
  Stage stage = Stage::Waiting;
  bool decoded = false;
  DecodedImage image;
};

struct Prefetch {
  std::mutex mutex;
  std::condition_variable changed;
  std::list<Entry> entries;
  std::thread worker;
  bool working = false;

  void Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      auto next = entries.begin();
      while (next != entries.end() && next->stage != Stage::Waiting) ++next;
      if (next == entries.end()) break;
      next->stage = Stage::Decoding;
      // Entries are only erased once done, so this one stays put unlocked.
      Entry& entry = *next;
      lock.unlock();
      DecodedImage image;
      const bool decoded = DecodeImageFile(entry.nativePath.c_str(), image);
      lock.lock();
      entry.image = std::move(image);
      entry.decoded = decoded;
      entry.stage = Stage::Done;
      changed.notify_all();
    }
    working = false;
  }
};

// Never destroyed: a worker still running at exit must find it there.
Prefetch& Shared() {
  static Prefetch* shared = new Prefetch();
  return *shared;
}

}  // namespace

void PicturePrefetch::Start(const std::vector<std::string>& fileNames) {
  Prefetch& p = Shared();
  std::lock_guard<std::mutex> lock(p.mutex);
  for (const std::string& name : fileNames) {
    const std::string native = Core::ToNativePath(name);
    bool known = false;
    for (const Entry& e : p.entries) known = known || e.nativePath == native;
    if (known) continue;
    p.entries.emplace_back();
    p.entries.back().nativePath = native;
  }
  if (p.working) return;
  // A worker that ran out of files has finished or is about to.
  if (p.worker.joinable()) p.worker.join();
  p.working = true;
  try {
    p.worker = std::thread([&p] { p.Work(); });
  } catch (const std::system_error&) {
    // Without a worker every texture decodes its own file, as before.
    p.working = false;
    p.entries.clear();
  }
}

bool PicturePrefetch::Take(const char* fileName, DecodedImage& out) {
  if (fileName == nullptr) return false;
  Prefetch& p = Shared();
  std::unique_lock<std::mutex> lock(p.mutex);
  if (p.entries.empty()) return false;
  const std::string native = Core::ToNativePath(fileName);
  for (auto it = p.entries.begin(); it != p.entries.end(); ++it) {
    if (it->nativePath != native) continue;
    if (it->stage == Stage::Waiting) {
      // Not begun: decoded here rather than behind the others.
      p.entries.erase(it);
      lock.unlock();
      return DecodeImageFile(native.c_str(), out);
    }
    p.changed.wait(lock, [&it] { return it->stage == Stage::Done; });
    const bool decoded = it->decoded;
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
  std::thread worker = std::move(p.worker);
  lock.unlock();
  if (worker.joinable()) worker.join();
  lock.lock();
  p.entries.clear();
}

size_t PicturePrefetch::Pending() {
  Prefetch& p = Shared();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.entries.size();
}

}  // namespace Renderer
