// Streaming thread load and Ogg Vorbis decoding speed.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "sound/Sound_Converter.h"
#include "sound/Sound_SoundEngine.h"

namespace
{
// Writes the lowest `bytes` bytes of `value`, least significant first. Example: 0x12345678 with 2
// bytes writes 0x78 then 0x56.
void Put(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A stereo 16-bit file of tones with a little noise, `seconds` long.
std::string MakeWav(const std::string& name, double seconds, unsigned rate)
{
    // The process id keeps files of runs that overlap apart.
    const std::string path = "/tmp/quill_bench_" + std::to_string(getpid()) + "_" + name;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    // Four bytes per frame: two channels of 16 bits each.
    const uint32_t dataBytes = frames * 4;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    // The RIFF size counts everything after its first 8 bytes: the 36 bytes of header left plus
    // the samples.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    // Format 1 (PCM), 2 channels, the rate, rate*4 bytes per second, 4-byte frames, 16 bits per
    // sample.
    Put(out, 1, 2);
    Put(out, 2, 2);
    Put(out, rate, 4);
    Put(out, rate * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    // A fixed seed makes every run write the same file.
    unsigned noise = 12345;
    for (uint32_t i = 0; i < frames; ++i)
    {
        // A linear congruential step. Bits 16 to 30 give 0 to 32767, scaled to a hiss below 0.05.
        noise = noise * 1103515245u + 12345u;
        const double t = static_cast<double>(i) / rate;
        const double left = 0.4 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 1330 * t);
        const double right = 0.4 * std::sin(2 * M_PI * 330 * t);
        const double hiss = ((noise >> 16) & 0x7FFF) / 32768.0 * 0.05;
        // The peaks stay within range: at most 0.4 + 0.2 + 0.05 = 0.65 on the left and 0.45 on the
        // right, so the int16 casts cannot overflow.
        Put(out, static_cast<uint16_t>(static_cast<int16_t>((left + hiss) * 32767)), 2);
        Put(out, static_cast<uint16_t>(static_cast<int16_t>((right - hiss) * 32767)), 2);
    }
    return path;
}

std::set<int> Tasks()
{
    std::set<int> tasks;
    // Lists this process's thread ids; an empty set when the directory cannot be opened.
    if (DIR* dir = opendir("/proc/self/task"))
    {
        // The "." and ".." entries are skipped.
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                tasks.insert(std::atoi(entry->d_name));
        closedir(dir);
    }
    return tasks;
}

// CPU seconds one thread of this process has run (nanosecond accounting).
double TaskCpuSeconds(int tid)
{
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    // The first field is nanoseconds on the CPU; a thread that is gone or an id of 0 reads as 0.
    double nanoseconds = 0;
    in >> nanoseconds;
    return nanoseconds / 1e9;
}

// CPU of the streaming thread, as a fraction of one core, while 32 looping
// voices and one looping Ogg Vorbis stream play for two seconds.
void BM_StreamingThreadLoad(benchmark::State& state)
{
    // The last argument 0 keeps a driver already set in the environment; otherwise the null device
    // lets the run go on without sound hardware.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string wav = MakeWav("short.wav", 1.0, 22050);
    const std::string music = MakeWav("music.wav", 4.0, 44100);
    // The same path with the "wav" ending replaced by "ogg".
    const std::string ogg = music.substr(0, music.size() - 3) + "ogg";
    if (!Sound::ConvertWavToOggFile(music, ogg, 0.4f))
    {
        state.SkipWithError("conversion failed");
        return;
    }
    for (auto _ : state)
    {
        // Taken before the engine starts, so every thread after it is one the engine made.
        const std::set<int> before = Tasks();
        Sound::SoundEngine engine;
        if (!engine.Initialize(-1, 30))
        {
            state.SkipWithError("no audio device");
            return;
        }
        // The streaming thread starts before the device opens, so it is the
        // first of the new threads; OpenAL's own follow.
        int streamTask = 0;
        // The set is ordered, so this takes the lowest new id.
        for (int tid : Tasks())
        {
            if (!before.count(tid))
            {
                streamTask = tid;
                break;
            }
        }
        Sound::SoundData* sound = engine.LoadSound(wav, 0);
        for (int i = 0; i < 32; ++i)
            engine.PlayVoice(engine.CreateVoice(sound, false, true));
        engine.PlayMusic(engine.LoadSoundOrStream(ogg, 262144), true, 1, 1);

        // Only the streaming thread is measured from this point; the others below count their CPU
        // since they began.
        const double cpuStart = TaskCpuSeconds(streamTask);
        const auto wallStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double cpu = TaskCpuSeconds(streamTask) - cpuStart;
        double others = 0;
        for (int tid : Tasks())
            if (!before.count(tid) && tid != streamTask)
                others += TaskCpuSeconds(tid);
        state.counters["openal_threads_cpu_s"] = others;
        // Example: 0.1 s of CPU over 2.0 s of wall time gives 0.05 of one core.
        state.counters["core_fraction"] = cpu / wall;
        state.counters["voices"] = static_cast<double>(engine.GetPersistentVoiceCount());
        // The engine goes out of scope at the end of the iteration, which ends its threads before
        // the files are removed.
        state.counters["music_playing"] = engine.IsMusicPlaying() ? 1 : 0;
    }
    std::remove(wav.c_str());
    std::remove(music.c_str());
    std::remove(ogg.c_str());
}
BENCHMARK(BM_StreamingThreadLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// Latency of a voice call from the main thread while refills decode Ogg
// Vorbis under the voice lock: four looping streams of half-second blocks.
void BM_VoiceCallDuringRefills(benchmark::State& state)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string wav = MakeWav("short2.wav", 0.5, 22050);
    const std::string music = MakeWav("music2.wav", 3.0, 44100);
    const std::string ogg = music.substr(0, music.size() - 3) + "ogg";
    if (!Sound::ConvertWavToOggFile(music, ogg, 0.4f))
    {
        state.SkipWithError("conversion failed");
        return;
    }
    Sound::SoundEngine engine;
    if (!engine.Initialize(-1, 30))
    {
        state.SkipWithError("no audio device");
        return;
    }
    for (int i = 0; i < 4; ++i)
        engine.PlayVoice(engine.CreateVoice(engine.LoadStream(ogg, 0.5f, 2), false, true));
    // A voice that does not loop, played and stopped by each iteration.
    Sound::SoundVoice* voice = engine.CreateVoice(engine.LoadSound(wav, 0), false, false);
    double worst = 0;
    for (auto _ : state)
    {
        // Only the play and stop calls are timed; the worst time of all iterations is kept.
        const auto start = std::chrono::steady_clock::now();
        engine.PlayVoice(voice);
        engine.StopVoice(voice);
        const double took =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        worst = std::max(worst, took);
        // The pause lets the streams refill between calls; 4000 iterations spend at least 2
        // seconds in it.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    state.counters["worst_us"] = worst;
    engine.Shutdown();
    std::remove(wav.c_str());
    std::remove(music.c_str());
    std::remove(ogg.c_str());
}
BENCHMARK(BM_VoiceCallDuringRefills)->Iterations(4000)->Unit(benchmark::kMicrosecond);

// Ogg Vorbis decoding into PCM; the rate counter is audio seconds decoded
// per second, so it reads as a multiple of real time.
void BM_OggDecode(benchmark::State& state)
{
    const std::string wav = MakeWav("decode.wav", 10.0, 44100);
    const std::string ogg = wav.substr(0, wav.size() - 3) + "ogg";
    if (!Sound::ConvertWavToOggFile(wav, ogg, 0.4f))
    {
        state.SkipWithError("conversion failed");
        return;
    }
    // Enabled before any load and disabled after the loop.
    Sound::EnableVorbisReading();
    double seconds = 0;
    for (auto _ : state)
    {
        Sound::SoundData sound;
        if (sound.LoadAll(ogg) != Sound::SOUND_OK)
        {
            state.SkipWithError("decode failed");
            break;
        }
        // Audio length from bytes: 10 s at 44100 frames of 4 bytes is 1764000 / 176400 = 10
        // seconds.
        seconds = sound.GetDataSize() / static_cast<double>(sound.GetAverageBytesPerSecond());
        // Keeps the decoded data in use so the load is not dropped.
        benchmark::DoNotOptimize(sound.GetPcmData());
    }
    // As a rate the counter is divided by the run's time, so it reads as audio seconds per wall
    // second.
    state.counters["realtime_x"] = benchmark::Counter(seconds * state.iterations(),
                                                      benchmark::Counter::kIsRate);
    Sound::DisableVorbisReading();
    std::remove(wav.c_str());
    std::remove(ogg.c_str());
}
BENCHMARK(BM_OggDecode)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
