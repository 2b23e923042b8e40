// scan --format aria2 into a real aria2c, downloading from a server of the
// test's own on 127.0.0.1: the files must arrive under their names as text,
// and inside the download folder, none of them hidden, whatever a name holds.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linkcoder/link_schemes.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "CliProcess.h"

namespace linkcoder {
namespace {

namespace fs = std::filesystem;

// An HTTP server that answers every GET with the path it was asked for, so
// that a file's bytes say which address it came from.
class EchoServer {
 public:
  EchoServer() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(socket_, 16) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~EchoServer() {
    stop_ = true;
    thread_.join();
    close(socket_);
  }
  EchoServer(const EchoServer&) = delete;
  EchoServer& operator=(const EchoServer&) = delete;

  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    while (!stop_) {
      pollfd ready{socket_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      const int connection = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      Answer(connection);
      close(connection);
    }
  }

  static void Answer(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t pathStart = request.find(' ') + 1;
    const std::string body =
        "path:" + request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    const std::string response =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    static_cast<void>(write(connection, response.data(), response.size()));
  }

  int socket_;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// aria2c run in an empty folder, as a user runs it at home: no "-d", the
// current folder the download folder. No name a page chooses makes a
// dotfile there (a ".bash_aliases" that the next shell runs) or a file
// anywhere else.
TEST(Aria2, DownloadsEachFileUnderItsNameAndInsideTheFolder) {
  const EchoServer server;
  const ScratchFolder folder("linkcoder-aria2");
  const fs::path& scratch = folder.Path();
  const fs::path downloads = scratch / "home";
  fs::create_directories(downloads);

  const std::string longName = std::string(250, 'a') + ".zip";
  const struct {
    std::string path;       // in the address the link carries
    std::string requested;  // what the server is asked for
    std::string name;       // the file that arrives
  } cases[] = {
      // GBK bytes, asked for as they are.
      {"/video/\xB9\xA6\xB7\xF2.rmvb", "/video/%B9%A6%B7%F2.rmvb", "功夫.rmvb"},
      {"/%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0.zip", "/%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0.zip",
       "Москва.zip"},
      {"/a%2F..%2F..%2Fetc%2Fpasswd", "/a%2F..%2F..%2Fetc%2Fpasswd", "a_.._.._etc_passwd"},
      {"/-rf%20.txt", "/-rf%20.txt", "_rf .txt"},
      // The white space aria2 drops from "out=" does not bring a "." to the front.
      {"/%20.bash_aliases", "/%20.bash_aliases", "_bash_aliases"},
      {"/%20%20.profile", "/%20%20.profile", "_profile"},
      {"/%09.bashrc", "/%09.bashrc", "%09.bashrc"},
      {"/%E3%80%80.x", "/%E3%80%80.x", "\u3000.x"},
      // No line a name could forge, nothing it could hide.
      {"/a.zip%0A%0A", "/a.zip%0A%0A", "a.zip%0A%0A"},
      {"/x%E2%80%8B.zip", "/x%E2%80%8B.zip", "x%E2%80%8B.zip"},
      // Nothing, or a folder's name, once aria2 has trimmed it: a name of its
      // own, which aria2 numbers when it is taken.
      {"/x/%2E%2E", "/x/%2E%2E", "download"},
      {"/%20..", "/%20..", "download.1"},
      {"/%20", "/%20", "download.2"},
      // Room for aria2's control file beside it, and for its ".N" of a name taken.
      {"/" + longName, "/" + longName, std::string(240, 'a') + ".zip"},
  };
  std::string page = "<html>";
  for (const auto& c : cases) {
    page += "<a href=\"" + EncodeLink(Thunder, server.Origin() + c.path) + "\">x</a>\n";
  }
  page += "<a href=\"" + EncodeLink(QQXuanfeng, "ed2k://|file|a.avi|1|ABC|/") + "\">y</a>\n";
  std::ofstream(scratch / "page.html", std::ios::binary) << page;

  const std::string pagePath = (scratch / "page.html").string();
  const CliRun listed = RunProcess(LINKCODER_CLI, {"scan", "--format", "aria2", pagePath}, "");
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.err, "linkcoder-cli: " + pagePath + ": line " +
                            std::to_string(std::size(cases) + 1) +
                            ", column 10: skipped ed2k://|file|a.avi|1|ABC|/: aria2 fetches "
                            "only http, https, ftp, sftp and magnet addresses; use --format tsv "
                            "or json\n");
  std::ofstream(scratch / "aria2-input", std::ios::binary) << listed.out;
  // One download at a time, so that the names taken are numbered in order.
  const CliRun fetched =
      RunProcess("/usr/bin/aria2c",
                 {"--input-file", (scratch / "aria2-input").string(), "--no-conf", "--quiet",
                  "--max-tries=1", "--max-concurrent-downloads=1"},
                 "", {}, downloads.string());
  ASSERT_EQ(fetched.status, 0) << fetched.out << fetched.err;

  std::set<std::string> arrived;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch)) {
    arrived.insert(fs::relative(entry.path(), scratch).string());
  }
  std::set<std::string> expected = {"home", "page.html", "aria2-input"};
  for (const auto& c : cases) {
    expected.insert("home/" + c.name);
    EXPECT_EQ(ReadFile(downloads / c.name), "path:" + c.requested) << c.name;
  }
  EXPECT_EQ(arrived, expected);
}

}  // namespace
}  // namespace linkcoder
