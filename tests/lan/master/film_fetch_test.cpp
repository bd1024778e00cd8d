#include "lan/replica/film_fetch.h"
#include "base/crypto.h"
#include "lan/master/master_test.h"
#include "media/film_store.h"

namespace tessaron::test {
namespace {

/// A kiosk's copy of the master's films, over the real LAN server.
class FilmFetch : public MasterTest {
 protected:
  FilmFetch() {
    hub.film_store = master_films;
    fs::create_directories(kiosk_films);
  }

  /// Holds a film on the master under `name`, whose bytes it is unless a test wants otherwise.
  std::string hold_on_master(const std::string& bytes, std::optional<std::string> name = {}) {
    fs::create_directories(master_films);
    const auto sha = name.value_or(sha256_hex(bytes));
    must(write_file_atomically(master_films / sha, bytes));
    return sha;
  }

  Result<bool> fetch(const std::string& sha) { return lan::fetch_film(client, kiosk_films, sha); }
  std::string part(const std::string& sha) {
    return read_file(kiosk_films / (sha + ".part")).value_or("none");
  }

  const fs::path master_films = folder / "master-films";
  const fs::path kiosk_films = folder / "kiosk-films";
  const PairResponse kiosk = pair("kiosk");
  lan::MasterClient client{{.base_url = "https://" + authority,
                            .device_id = kiosk.device_id,
                            .device_token = kiosk.device_token,
                            .cert_sha256 = identity.fingerprint}};
};

TEST_F(FilmFetch, CopiesAFilmPieceByPieceAndGoesOnWhereATryStopped) {
  std::string film(10 << 20, '\0');
  for (std::size_t at = 0; at < film.size(); ++at) film[at] = static_cast<char>(at * 7 % 251);
  const auto sha = hold_on_master(film);

  // A try cut after its first piece left it here.
  must(write_file_atomically(kiosk_films / (sha + ".part"), film.substr(0, lan::film_fetch_piece_bytes)));
  EXPECT_EQ(fetch(sha), true);
  EXPECT_EQ(read_file(kiosk_films / sha), film);
  EXPECT_EQ(part(sha), "none");

  fs::remove(master_films / sha);
  EXPECT_EQ(fetch(sha), true) << "held already: the master is not asked";
  EXPECT_EQ(fetch(sha256_hex("nothing")), false) << "the master holds no such film";
  EXPECT_EQ(part(sha256_hex("nothing")), "none");
}

TEST_F(FilmFetch, FinishesAPartialFilmThatIsAlreadyWhole) {
  const std::string film = "a film that arrived whole but was never finished";
  const auto sha = hold_on_master(film);
  must(write_file_atomically(kiosk_films / (sha + ".part"), film));
  EXPECT_EQ(fetch(sha), true) << "the master's 416 is the sign that nothing is missing";
  EXPECT_EQ(read_file(kiosk_films / sha), film);

  // What was cut off whole but is not the named film goes, and the next try starts from nothing.
  const auto other = hold_on_master("the right bytes");
  must(write_file_atomically(kiosk_films / (other + ".part"), "the wrong bytes"));
  EXPECT_EQ(fetch(other).error().message, "io: media store: what arrived is not the file that was named");
  EXPECT_EQ(part(other), "none");
  EXPECT_EQ(fetch(other), true);
}

TEST_F(FilmFetch, DropsWhatIsNotTheNamedFilmAndSaysWhyItCouldNotFetch) {
  const auto sha = hold_on_master("other bytes than named", sha256_hex("the named bytes"));
  EXPECT_EQ(fetch(sha).error().message, "io: media store: what arrived is not the file that was named");
  EXPECT_EQ(part(sha), "none");
  EXPECT_FALSE(fs::exists(kiosk_films / sha));
  EXPECT_EQ(fetch("NOT-A-NAME").error().message, "io: media store: not a media name");

  lan::MasterClient gone{{.base_url = "https://127.0.0.1:1", .device_token = "t"}};
  EXPECT_TRUE(lan::fetch_film(gone, kiosk_films, sha).error().message.starts_with("http: "));
}

}  // namespace
}  // namespace tessaron::test
