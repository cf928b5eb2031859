// Loopback traffic of the socket engine: sync-sized datagrams against plain
// sockets sending the same, bursts of datagrams and stream messages, a 60 Hz
// schedule of 100 object syncs, and what an idle session costs.

#include "bench/network/Network_BenchTally.h"
#include "bench/network/Network_PlainPeer.h"
#include "core/Core_Clock.h"
#include "network/Network_Quill_Network_Manager.h"
#include "network/Network_Quill_Session.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kObjects = 100;
// About the size of one object's sync record.
constexpr int kSyncPayload = 64;

double ProcessCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// CPU time of every thread of the process but the calling one, from the
// scheduler's per-thread account (nanoseconds).
double OtherThreadsCpuMs()
{
    const long self = static_cast<long>(syscall(SYS_gettid));
    double ms = 0.0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0.0;
    while (dirent* entry = readdir(tasks)) {
        const long tid = std::atol(entry->d_name);
        if (tid <= 0 || tid == self)
            continue;
        const std::string path = "/proc/self/task/" + std::string(entry->d_name) + "/schedstat";
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1)
                ms += ns / 1.0e6;
            std::fclose(f);
        }
    }
    closedir(tasks);
    return ms;
}

struct Receiver {
    std::atomic<int> received{0};
    double latencySum = 0.0;
    double latencyMax = 0.0;

    NetworkEventHandler Handler()
    {
        return [this](NetworkEvent* e) {
            if (e->kind == Network::kEventMessageReceived && e->payloadLength >= 8) {
                double sent;
                std::memcpy(&sent, e->payload, sizeof(sent));
                const double latency = Core::GetTimeMs() - sent;
                latencySum += latency;
                latencyMax = latency > latencyMax ? latency : latencyMax;
                ++received;
            }
            return true;
        };
    }
};

struct Pair {
    Network::Quill_Network_Manager manager;
    Receiver receiver;
    Network::Quill_Session* host = nullptr;
    Network::Quill_Session* client = nullptr;
    NetworkAddress to;

    explicit Pair(bool stream)
    {
        NetworkSettings s;
        s.hostAddress = "127.0.0.1";
        manager.SetSettings(s);
        manager.Startup();
        host = manager.CreateSession("bench", "", 0, nullptr, 0, 0, 0, 0, 1);
        client = manager.CreateSession("bench", "", 0, receiver.Handler(), 0, 0, 0, 0, 1);
        if (stream) {
            host->StartServer(NetworkAddress("127.0.0.1", 0), 4);
            NetworkAddress server;
            host->GetLocalAddress(Network::kSocketServer, server);
            client->CreateSocket(3, Network::kSocketStream, NetworkAddress(), Network::kFlagAutoReceive, 0);
            client->Connect(3, server);
            client->GetLocalAddress(3, to);
            for (int i = 0; i < 1000; ++i) {
                if (host->HasConnection(Network::kSocketServer, to))
                    break;
                int d, r;
                host->ProcessEvents(1, 1, d, r);
            }
        } else {
            host->CreateSocket(4, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), 0, 0);
            client->CreateSocket(5, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), Network::kFlagAutoReceive,
                                 Network::kOptionNonBlocking);
            client->GetLocalAddress(5, to);
        }
    }

    int Id(bool stream) const { return stream ? Network::kSocketServer : 4; }

    void SendTick(bool stream)
    {
        char payload[kSyncPayload] = {};
        for (int i = 0; i < kObjects; ++i) {
            const double now = Core::GetTimeMs();
            std::memcpy(payload, &now, sizeof(now));
            std::memcpy(payload + 8, &i, sizeof(i));
            host->Send(Id(stream), 9, payload, kSyncPayload, to, nullptr, 1);
        }
    }

    // Delivers until `count` messages arrived in all (bounded).
    void DrainTo(int count)
    {
        for (int round = 0; round < 100000 && receiver.received.load() < count; ++round) {
            int d, r;
            client->ProcessEvents(2, 1, d, r);
        }
    }
};

void SyncBurst(benchmark::State& state, bool stream)
{
    Pair pair(stream);
    int expected = 0;
    for (auto _ : state) {
        pair.SendTick(stream);
        expected += kObjects;
        pair.DrainTo(expected);
    }
    const int got = pair.receiver.received.load();
    state.SetItemsProcessed(got);
    state.counters["lost"] = expected - got;
    state.counters["latency_ms"] = got ? pair.receiver.latencySum / got : 0.0;
    state.counters["latency_max_ms"] = pair.receiver.latencyMax;
}

void BM_DatagramSyncBurst(benchmark::State& state) { SyncBurst(state, false); }
void BM_StreamSyncBurst(benchmark::State& state) { SyncBurst(state, true); }

// One second of a host syncing 100 objects 60 times a second, with the client
// delivering once per tick as the game does; the CPU of the whole process
// (both sessions' I/O threads and the sends) per second of play.
void BM_Sync100ObjectsAt60Hz(benchmark::State& state)
{
    Pair pair(false);
    double cpu = 0.0, wall = 0.0;
    int sent = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuMs();
        const double start = Core::GetTimeMs();
        for (int tick = 0; tick < 60; ++tick) {
            pair.SendTick(false);
            sent += kObjects;
            int d, r;
            pair.client->ProcessEvents(5, 3, d, r);
            const double next = start + (tick + 1) * 1000.0 / 60.0;
            const double left = next - Core::GetTimeMs();
            if (left > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(left * 1000.0)));
        }
        pair.DrainTo(sent);
        cpu += ProcessCpuMs() - cpu0;
        wall += Core::GetTimeMs() - start;
    }
    const int got = pair.receiver.received.load();
    state.SetItemsProcessed(got);
    state.counters["lost"] = sent - got;
    state.counters["latency_ms"] = got ? pair.receiver.latencySum / got : 0.0;
    state.counters["latency_max_ms"] = pair.receiver.latencyMax;
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
}

// The engine's side of the comparison with plain sockets: one session sends
// datagrams from the caller's thread, another (one dispatcher thread) reads
// them on its I/O thread, which is set to hand them to the handler itself
// while no other handler runs, as the plain peer's reader does.
struct EnginePeer {
    Network::Quill_Network_Manager manager;
    Network::Quill_Session* sender = nullptr;
    Network::Quill_Session* receiver = nullptr;
    NetworkAddress to;

    explicit EnginePeer(NetworkBench::Tally& tally)
    {
        NetworkSettings s;
        s.hostAddress = "127.0.0.1";
        s.handlersOnIoThread = true;
        manager.SetSettings(s);
        manager.Startup();
        NetworkEventHandler handler = [&tally](NetworkEvent* e) {
            if (e->kind == Network::kEventMessageReceived && e->payloadLength >= 8)
                tally.Note(e->payload);
            return true;
        };
        sender = manager.CreateSession("bench", "", 0, nullptr, 0, 0, 0, 0, 1);
        receiver = manager.CreateSession("bench", "", 0, handler, 0, 1, 0, 0, 1);
        sender->CreateSocket(4, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), 0, 0);
        receiver->CreateSocket(5, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), Network::kFlagAutoReceive,
                               Network::kOptionNonBlocking);
        receiver->GetLocalAddress(5, to);
    }

    bool Send(int type, const void* payload, int length)
    {
        return sender->Send(4, type, payload, length, to, nullptr, 1);
    }
};

// Sends `burst` sync-sized datagrams and waits until all arrived; the time.
template <class Peer>
double Round(Peer& peer, NetworkBench::Tally& tally, int burst, long& expected)
{
    char payload[kSyncPayload] = {};
    const double start = Core::GetTimeMs();
    for (int i = 0; i < burst; ++i) {
        const double now = Core::GetTimeMs();
        std::memcpy(payload, &now, sizeof now);
        peer.Send(9, payload, kSyncPayload);
    }
    expected += burst;
    tally.WaitFor(expected);
    return Core::GetTimeMs() - start;
}

// Loopback UDP through the engine and through plain sockets, in turns within
// each iteration: messages per second (a burst of range(0) datagrams of 72
// bytes sent and all received) and one-way latency, and their ratios.
void BM_DatagramVersusPlainSockets(benchmark::State& state)
{
    const int burst = static_cast<int>(state.range(0));
    NetworkBench::Tally plainTally, engineTally;
    NetworkBench::PlainPeer plain(plainTally);
    EnginePeer engine(engineTally);
    if (!plain.IsOpen()) {
        state.SkipWithError("no plain socket");
        return;
    }
    double plainMs = 0.0, engineMs = 0.0;
    long plainExpected = 0, engineExpected = 0;
    // Each goes first every other round, so that neither always finds the
    // caches and the scheduler as the other left them.
    bool plainFirst = true;
    for (auto _ : state) {
        if (plainFirst)
            plainMs += Round(plain, plainTally, burst, plainExpected);
        engineMs += Round(engine, engineTally, burst, engineExpected);
        if (!plainFirst)
            plainMs += Round(plain, plainTally, burst, plainExpected);
        plainFirst = !plainFirst;
    }
    const double plainRate = plainMs > 0 ? plainTally.Count() * 1000.0 / plainMs : 0.0;
    const double engineRate = engineMs > 0 ? engineTally.Count() * 1000.0 / engineMs : 0.0;
    state.counters["plain_msgs_per_s"] = plainRate;
    state.counters["engine_msgs_per_s"] = engineRate;
    state.counters["rate_ratio"] = plainRate > 0 ? engineRate / plainRate : 0.0;
    state.counters["plain_latency_us"] = plainTally.MeanLatencyMs() * 1000.0;
    state.counters["engine_latency_us"] = engineTally.MeanLatencyMs() * 1000.0;
    state.counters["latency_ratio"] =
        plainTally.MeanLatencyMs() > 0 ? engineTally.MeanLatencyMs() / plainTally.MeanLatencyMs() : 0.0;
    state.counters["lost"] = static_cast<double>((plainExpected - plainTally.Count()) + (engineExpected - engineTally.Count()));
}

// A host and a client with a stream between them and datagram sockets open,
// nothing to do: the CPU their threads take while the main thread sleeps.
void BM_IdleSession(benchmark::State& state)
{
    Pair pair(true);
    pair.host->CreateSocket(4, Network::kSocketDatagram, NetworkAddress("127.0.0.1", 0), Network::kFlagAutoReceive,
                            Network::kOptionNonBlocking);
    // The set-up's last events settle first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double cpu0 = OtherThreadsCpuMs();
        const double start = Core::GetTimeMs();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        cpu += OtherThreadsCpuMs() - cpu0;
        wall += Core::GetTimeMs() - start;
    }
    // The sessions' I/O threads, while the main thread sleeps.
    state.counters["threads_cpu_us_per_s"] = wall > 0 ? 1000.0 * cpu / (wall / 1000.0) : 0.0;
}

} // namespace

BENCHMARK(BM_DatagramSyncBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamSyncBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sync100ObjectsAt60Hz)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DatagramVersusPlainSockets)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleSession)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
