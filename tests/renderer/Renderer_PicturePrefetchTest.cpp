/*
 * Checks the picture prefetch, where Start queues file names for decoding away from the caller.
 * Take hands each decoded picture to a caller once, under either slash style of its name. Pending
 * counts the pictures not yet taken, and Drop, or destroying the texture cache, throws them away.
 * The fixture calls Drop after every test, so nothing one test started is left for the next.
 * Pixels makes both the written PNG and the expected bytes, so a taken picture is checked against
 * its seed's pattern and against a direct decode of the same file.
 */
#include "renderer/Renderer_PicturePrefetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Renderer_TestImages.h"
#include "renderer/Internal_TextureCache.h"

namespace {

using Renderer::DecodedImage;
using Renderer::PicturePrefetch;

// A 3 x 2 picture with every pixel different, so a swapped or stale
// picture shows.
std::vector<uint8_t> Pixels(uint8_t seed) {
  // Three by two pixels at four bytes each makes 24 bytes.
  std::vector<uint8_t> rgba(3 * 2 * 4);
  // Byte i is seed + 7 * i, wrapped to 8 bits. Seed 1 gives 1, 8, 15, and so on. Seeds 1 and 90
  // differ by 89 at every position, so they never give the same byte there, and a picture handed
  // out under the wrong name would show.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(seed + 7 * i);
  return rgba;
}

// The engine's way of naming the file: backslashes.
std::string EnginePath(std::string path) {
  // Swapping every forward slash lets a test queue or ask for the same file under the other
  // separator, so the prefetch must match names across both forms.
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

class PicturePrefetchTest : public ::testing::Test {
 protected:
  // Drop after each test discards whatever was started but not taken, so Pending starts from zero
  // in the next test.
  void TearDown() override { PicturePrefetch::Drop(); }
};

TEST_F(PicturePrefetchTest, TakesEachPictureOnceAsTheFileDecodes) {
  const std::string first = RendererTest::WritePng("prefetch_first.png", 3, 2, Pixels(1));
  const std::string second = RendererTest::WritePng("prefetch_second.png", 3, 2, Pixels(90));
  // Only the start of the PNG signature and two zero bytes, so the file cannot decode and Take
  // must report false for it.
  const std::string damaged = RendererTest::WriteBytes("prefetch_damaged.png", {0x89, 'P', 'N', 'G', 0, 0});
  // The first file is queued under its backslash name and the second under its native one; the
  // cases ask for each under the other form.
  PicturePrefetch::Start({EnginePath(first), second, damaged});

  // seed only matters when taken is true; it picks the pattern the taken pixels must equal.
  struct Case {
    const char* what;
    std::string file;
    bool taken;
    uint8_t seed;
  } cases[] = {
      {"asked for under the engine's name, taken under the native one", first, true, 1},
      {"taken a second time", first, false, 0},
      {"asked for under the native name, taken under the engine's", EnginePath(second), true, 90},
      {"a file that does not decode", damaged, false, 0},
      {"a file never asked for", RendererTest::WritePng("prefetch_other.png", 3, 2, Pixels(5)), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedImage image;
    // The second case asks for the first file again and must get false, because each picture is
    // handed out once.
    ASSERT_EQ(PicturePrefetch::Take(c.file.c_str(), image), c.taken);
    if (!c.taken) continue;
    DecodedImage direct;
    // A fresh decode of the same file shows that the prefetched bytes are exactly what decoding
    // gives, not only the seed's pattern.
    ASSERT_TRUE(Renderer::DecodeImageFile(c.file.c_str(), direct));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, Pixels(c.seed));
    EXPECT_EQ(image.pixels, direct.pixels);
  }
  // After two takes and one failed decode, nothing is left waiting.
  EXPECT_EQ(PicturePrefetch::Pending(), 0u);
}

TEST_F(PicturePrefetchTest, DropFreesWhatNobodyTookAndANewStartWorksAgain) {
  const std::string file = RendererTest::WritePng("prefetch_dropped.png", 3, 2, Pixels(30));
  // The same name queued twice may leave at most one picture pending.
  PicturePrefetch::Start({file, file});
  EXPECT_LE(PicturePrefetch::Pending(), 1u);
  PicturePrefetch::Drop();
  EXPECT_EQ(PicturePrefetch::Pending(), 0u);
  DecodedImage image;
  // After Drop, a name that was queued can no longer be taken.
  EXPECT_FALSE(PicturePrefetch::Take(file.c_str(), image));

  PicturePrefetch::Start({file});
  // Take is expected to succeed straight after Start, so it has to wait for the decode or do it
  // itself rather than miss it.
  ASSERT_TRUE(PicturePrefetch::Take(file.c_str(), image));
  EXPECT_EQ(image.pixels, Pixels(30));
}

// Two takers, each waiting on pictures the workers or the other taker
// decode, and decoding the waiting ones meanwhile: each gets its own
// picture, once, and nothing stays behind.
TEST_F(PicturePrefetchTest, TakersThatWaitDecodeForEachOtherAndGetTheirOwnPictures) {
  // 48 files, each with its index as seed, so each file's bytes differ from its neighbours'.
  std::vector<std::string> files;
  for (int i = 0; i < 48; ++i)
    files.push_back(RendererTest::WritePng("prefetch_many_" + std::to_string(i) + ".png", 3, 2,
                                           Pixels(static_cast<uint8_t>(i))));
  PicturePrefetch::Start(files);
  // char rather than bool, because std::vector<bool> packs elements into shared bits. With bool,
  // the two threads writing different indices could touch the same byte.
  std::vector<char> right(files.size(), 0);
  auto take = [&files, &right](size_t from) {
    // Called with 0 this takes the even indices and with 1 the odd ones, so the two takers never
    // ask for the same file.
    for (size_t i = from; i < files.size(); i += 2) {
      DecodedImage image;
      right[i] = PicturePrefetch::Take(files[i].c_str(), image) &&
                 image.pixels == Pixels(static_cast<uint8_t>(i));
    }
  };
  std::thread other(take, 1);
  take(0);
  other.join();
  for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(right[i]) << files[i];
  // Every file was taken by one taker or the other, so none may remain.
  EXPECT_EQ(PicturePrefetch::Pending(), 0u);
}

// The renderer takes the cache down as it goes; pictures decoded for
// textures it never made must not outlive it.
TEST_F(PicturePrefetchTest, PicturesNobodyTookGoWithTheTextureCache) {
  const std::string file = RendererTest::WritePng("prefetch_orphan.png", 3, 2, Pixels(60));
  // The cache exists before Start, so the pictures started here go away with it.
  Renderer::TextureCache::Create();
  PicturePrefetch::Start({file});
  // The queued file counts as pending before anyone takes it.
  EXPECT_EQ(PicturePrefetch::Pending(), 1u);
  // Destroying the cache must discard the untaken picture: Pending drops to zero and a later Take
  // finds nothing.
  Renderer::TextureCache::Destroy();
  EXPECT_EQ(PicturePrefetch::Pending(), 0u);
  DecodedImage image;
  EXPECT_FALSE(PicturePrefetch::Take(file.c_str(), image));
}

}  // namespace
