// Loopback traffic of the socket engine: bursts of sync-sized datagrams and
// stream messages, a 60 Hz schedule of 100 object syncs, and what an idle
// session's I/O thread costs.

#include "core/Core_Clock.h"
#include "network/Network_Manager.h"
#include "network/Network_Session.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cstring>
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

// Two sessions with open sockets and nothing to do: the cost of their I/O
// threads passing once per millisecond.
void BM_IdleIoThreads(benchmark::State& state)
{
    Pair pair(true);
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuMs();
        const double start = Core::GetTimeMs();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cpu += ProcessCpuMs() - cpu0;
        wall += Core::GetTimeMs() - start;
    }
    state.counters["cpu_percent_per_thread"] = wall > 0 ? 100.0 * cpu / wall / 2.0 : 0.0;
}

} // namespace

BENCHMARK(BM_DatagramSyncBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamSyncBurst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sync100ObjectsAt60Hz)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IdleIoThreads)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();
