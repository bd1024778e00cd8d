// A kiosk copies a skin's film from its master, as real processes, while the master is killed, the kiosk is
// killed or the link between them is cut at random points of the copy. Each try goes on where the last
// stopped; what the kiosk keeps meanwhile is always the film's beginning, and what it ends with is the film,
// byte for byte.

#include <fmt/ranges.h>

#include <future>

#include "base/crypto.h"
#include "base/encoding.h"
#include "media/film_store.h"
#include "simulation/cable.h"
#include "simulation/host_process.h"
#include "simulation/seeds.h"
#include "support/traffic/traffic.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

class FilmResume : public testing::TestWithParam<i64> {
 protected:
  FilmResume() {
    master.invoke("setup_master");
    master.invoke("staff_create", {{"name", "Olga"}, {"role", "owner"}});
    owner = master.invoke("get_staff")[0]["id"].string_or();
    master.invoke("set_lan_settings",
                  {{"enabled", true}, {"advertise", false}, {"port", port}, {"actorStaffId", owner}});
    // Between one piece of the fetch and several, and not always a whole number of them.
    film.resize(1 + dice(12 << 20));
    for (auto& byte : film) byte = static_cast<char>(dice(256));
    sha = sha256_hex(film);
    master.invoke("kiosk_media_begin", {{"sha", sha}});
    constexpr std::size_t upload_piece = 3 << 20;
    for (std::size_t offset = 0; offset < film.size(); offset += upload_piece) {
      master.invoke("kiosk_media_append", {{"sha", sha},
                                           {"offset", static_cast<i64>(offset)},
                                           {"base64", base64(film.substr(offset, upload_piece))}});
    }
    EXPECT_EQ(master.invoke("kiosk_media_finish", {{"sha", sha}}), true);
    listening();
    kiosk.invoke("setup_replica",
                 {{"masterUrl", fmt::format("https://127.0.0.1:{}", cable.port())},
                  {"code", master.invoke("generate_pairing_code", {{"actorStaffId", owner}})["code"]},
                  {"deviceName", "Door"},
                  {"role", "kiosk"}});
  }

  /// The master opens its port a moment after it says it will, and again after each start.
  void listening() { ASSERT_TRUE(listens_on(master, port)); }

  fs::path films() const { return media::film_folder(kiosk.directory.path()); }

  /// What the kiosk keeps between tries: nothing, the film's beginning, or the whole film under its name.
  void expect_only_the_films_beginning(std::string_view after) {
    SCOPED_TRACE(after);
    const auto partial = read_file(films() / (sha + ".part"));
    if (partial) {
      EXPECT_LE(partial->size(), film.size());
      EXPECT_TRUE(film.starts_with(*partial)) << "the partial film is not the film's beginning";
      resumed_from.push_back(partial->size());
    }
    if (const auto held = read_file(films() / sha)) {
      EXPECT_TRUE(*held == film) << "a film held under its name is not the film";
    }
  }

  /// How long a copy takes on this machine when nothing goes wrong, so that trouble can land anywhere in one.
  void time_a_whole_copy() {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(kiosk.invoke("kiosk_media_fetch", {{"sha", sha}}), true);
    whole_copy =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(kiosk.invoke("kiosk_media_prune", {{"keep", json::Array()}}), 1);
  }

  /// One try of the fetch, with trouble at a random point of what is left of the copy; answers whether the
  /// kiosk holds the film after it.
  bool fetch_in_trouble() {
    const auto left =
        film.size() - std::min(film.size(), read_file(films() / (sha + ".part")).value_or("").size());
    const auto delay = std::chrono::microseconds(
        dice(static_cast<std::size_t>(whole_copy.count()) * (left + (1 << 20)) / film.size() + 1));
    const auto trouble = dice(5);
    const auto troubling = std::async(std::launch::async, [&, delay, trouble] {
      std::this_thread::sleep_for(delay);
      switch (trouble) {
        case 0: return master.kill();
        case 1: return kiosk.kill();
        case 2: return cable.cut();
        case 3: return cable.cut_before_next_answer();
        default: return;  // left alone
      }
    });
    const auto answer = kiosk.ask("kiosk_media_fetch", {{"sha", sha}});
    troubling.wait();
    EXPECT_NE(answer["status"], "error") << answer.dump();
    ++tries;
    return answer["data"] == true;
  }

  void recover() {
    cable.mend();
    if (!kiosk.is_running()) kiosk.start();
    if (!master.is_running()) {
      master.start();
      listening();
    }
  }

  Dice dice = seeded_dice(static_cast<u64>(GetParam()));
  const u16 port = free_port();
  HostProcess master;
  Cable cable{port};
  HostProcess kiosk;
  std::string owner;
  std::string film;
  std::string sha;
  std::chrono::microseconds whole_copy{0};
  i64 tries = 0;
  std::vector<std::size_t> resumed_from;
};

TEST_P(FilmResume, EndsWithTheFilmByteForByte) {
  SCOPED_TRACE(repeat_with(GetParam()));
  time_a_whole_copy();
  bool held = false;
  for (int round = 0; round < 40 && !held; ++round) {
    held = fetch_in_trouble();
    recover();
    expect_only_the_films_beginning(fmt::format("after try {}", tries));
    if (HasFailure()) return;
  }
  // Left alone at last, it finishes.
  if (!held) held = kiosk.invoke("kiosk_media_fetch", {{"sha", sha}}) == true;
  ASSERT_TRUE(held);
  EXPECT_TRUE(read_file(films() / sha).value_or("") == film) << "the copy is not the film";
  EXPECT_FALSE(fs::exists(films() / (sha + ".part")));
  EXPECT_EQ(kiosk.invoke("kiosk_media_held", {{"shas", json::Array{sha}}}),
            json::Value(json::Array{json::Array{sha, static_cast<i64>(film.size())}}));

  // What the web view plays, piece by piece, is the film.
  std::string played;
  constexpr i64 piece = 5 << 20;
  for (i64 offset = 0; offset < static_cast<i64>(film.size()); offset += piece) {
    played +=
        from_base64(
            kiosk.invoke("kiosk_media_read", {{"sha", sha}, {"offset", offset}, {"len", piece}}).string_or())
            .value_or("");
  }
  EXPECT_TRUE(played == film) << "what the kiosk plays is not the film";
  std::cout << fmt::format(
      "seed {}: a film of {} bytes, copied whole in {} ms, held after {} tries, resumed from {}\n",
      GetParam(), film.size(), whole_copy.count() / 1000, tries, fmt::join(resumed_from, ", "));
}

INSTANTIATE_TEST_SUITE_P(Seed, FilmResume, seeds(2), testing::PrintToStringParamName());

}  // namespace
}  // namespace tessaron::test
