// SPDX-License-Identifier: GPL-3.0-or-later
// Runs whole programs side by side: each round starts every command once, one after the other
// (every other round in reverse order), so that a machine that speeds up or slows down
// meanwhile weighs on all of them alike (a block of runs per command, as hyperfine does, lets
// one command meet a quiet minute and the next a busy one). All runs share one processor:
// the processors of a shared virtual machine can differ in speed (here by half), and the
// system hands consecutive programs to them by turns. Prints a table of medians in
// milliseconds, each also as a multiple of the others.
//
// Usage: bench_interleave ROUNDS WARMUP NAME COMMAND [NAME COMMAND ...]
// A command is split at blanks; its output goes to /dev/null.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct Command {
    std::string name;
    std::vector<std::string> words;
    std::vector<double> times;
};

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The milliseconds one run took, or a negative number when it could not start or failed.
double RunOnce(const Command &command) {
    std::vector<char *> argv;
    for (const std::string &word : command.words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = Now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = Now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 5 || (argc - 3) % 2 != 0) {
        std::fprintf(stderr, "usage: %s ROUNDS WARMUP NAME COMMAND [NAME COMMAND ...]\n", argv[0]);
        return 2;
    }
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                sched_setaffinity(0, sizeof one, &one); // the runs inherit it
                break;
            }
    const int rounds = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    std::vector<Command> commands;
    for (int i = 3; i + 1 < argc; i += 2) {
        Command command{argv[i], {}, {}};
        std::istringstream words(argv[i + 1]);
        for (std::string word; words >> word;)
            command.words.push_back(word);
        commands.push_back(command);
    }
    for (int round = 0; round < warmup + rounds; ++round)
        for (size_t i = 0; i < commands.size(); ++i) {
            // Every other round backwards: on this machine a run right after another can be
            // slower or faster by turns, which would otherwise fall on the same command.
            Command &command = commands[round % 2 ? commands.size() - 1 - i : i];
            const double took = RunOnce(command);
            if (took < 0) {
                std::fprintf(stderr, "%s failed\n", command.name.c_str());
                return 1;
            }
            if (round >= warmup)
                command.times.push_back(took);
        }
    std::printf("| command | median ms |");
    for (const Command &command : commands)
        std::printf(" ÷ %s |", command.name.c_str());
    std::printf("\n|---|---:|");
    for (size_t i = 0; i < commands.size(); ++i)
        std::printf("---:|");
    std::printf("\n");
    for (const Command &command : commands) {
        const double median = Median(command.times);
        std::printf("| %s | %.1f |", command.name.c_str(), median);
        for (const Command &other : commands)
            std::printf(" %.2f |", median / Median(other.times));
        std::printf("\n");
    }
    return 0;
}
