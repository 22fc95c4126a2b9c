// A full download of the largest project (screen, string and image areas
// close to capacity, the global area, the constant image and the driver
// image) to the simulated panel paced like a 115200-baud line. The simulator
// runs as a child process, so this process's CPU time is the sending side's
// alone. Reported next to the elapsed time: the wire-time floor, every
// request and reply byte counted at 10 bits.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "base/Observers.h"
#include "comm/CPanelLink.h"
#include "comm/PanelTransfer.h"
#include "comm/TermiosSerialPort.h"
#include "BenchProjects.h"
#include "project/COrbisDoc.h"

namespace {

constexpr int kBaud = 115200;

using orx::bench::BuildLargestProject;
using orx::bench::World;

// The termios port, counting every byte that crosses the line.
class CountingPort : public orx::TermiosSerialPort {
 public:
  bool Write(const uint8_t* data, size_t size, Clock::time_point deadline) override {
    const bool ok = TermiosSerialPort::Write(data, size, deadline);
    if (ok) written += size;
    return ok;
  }
  long Read(uint8_t* buffer, size_t maxBytes, Clock::time_point deadline) override {
    const long n = TermiosSerialPort::Read(buffer, maxBytes, deadline);
    if (n > 0) read += static_cast<uint64_t>(n);
    return n;
  }
  uint64_t written = 0;
  uint64_t read = 0;
};

// orx-panel-sim in its own process, paced at the line speed.
class SimulatorProcess {
 public:
  bool Start() {
    int out[2];
    if (::pipe(out) != 0) return false;
    m_pid = ::fork();
    if (m_pid < 0) return false;
    if (m_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      const std::string baud = std::to_string(kBaud);
      ::execl(ORX_PANEL_SIM, ORX_PANEL_SIM, "--baud", baud.c_str(), "--log", "/dev/null", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    char line[256] = {};
    size_t got = 0;
    while (got + 1 < sizeof line) {
      const ssize_t n = ::read(out[0], line + got, 1);
      if (n <= 0 || line[got] == '\n') break;
      ++got;
    }
    line[got] = '\0';
    ::close(out[0]);
    m_device = line;
    return !m_device.empty();
  }
  ~SimulatorProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  const std::string& Device() const { return m_device; }

 private:
  pid_t m_pid = -1;
  std::string m_device;
};

double CpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_FullDownloadAt115200(benchmark::State& state) {
  const std::string project = "/tmp/orx-bench-download.oep";
  BuildLargestProject(project);
  SimulatorProcess sim;
  if (!sim.Start()) {
    state.SkipWithError("orx-panel-sim did not start");
    return;
  }
  World w;
  if (!w.doc->Open(project).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  orx::SilentPrompt prompt;
  w.doc->SetPrompt(&prompt);
  auto owned = std::make_unique<CountingPort>();
  CountingPort* port = owned.get();
  orx::CPanelLink link(std::move(owned), &w.app.AppIni(), w.app.ProgramDirectory());
  orx::PanelPortSettings settings;
  settings.baudRate = kBaud;
  link.ApplyPortSettings(settings);
  link.SetDeviceOverride(sim.Device());

  struct NoPassword : orx::PasswordAsker {
    bool AskPassword(std::string&) override { return false; }
  } asker;

  double cpu = 0, wire = 0;
  uint64_t bytes = 0, payload = 0;
  for (auto _ : state) {
    port->written = port->read = 0;
    const double cpuStart = CpuSeconds();
    orx::TransferChoice choice;
    choice.SetAll(true);
    bool driverFlag = false;
    if (!orx::AcceptTransferChoice(false, choice, false, link, *w.doc, prompt, asker, driverFlag)) {
      state.SkipWithError("the panel refused the download");
      break;
    }
    orx::PanelTransfer transfer;
    const auto items = transfer.BuildDownload(*w.doc, choice, true, nullptr);
    payload = 0;
    for (const auto& item : items) payload += item.size;
    if (orx::RunSessionToEnd(link, items, nullptr) != orx::SessionEnd::kCompleted) {
      state.SkipWithError("download failed");
      break;
    }
    cpu = CpuSeconds() - cpuStart;
    bytes = port->written + port->read;
    wire = static_cast<double>(bytes) * 10.0 / kBaud;
  }
  state.counters["payload_bytes"] = static_cast<double>(payload);
  state.counters["wire_bytes"] = static_cast<double>(bytes);
  state.counters["wire_floor_s"] = wire;
  state.counters["sender_cpu_s"] = cpu;
  std::remove(project.c_str());
}
BENCHMARK(BM_FullDownloadAt115200)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
