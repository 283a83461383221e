/*
 * Runs downloads and FTP uploads against servers on the same machine. Each test hands a Python
 * script to LoopbackServer, which starts it and waits until it has told its port; the test then
 * builds its address or login from that port. A server that did not start leaves the port at 0,
 * and the test stops there. Uploads are checked by looking at the file in the served folder.
 */
#include "net/Transfer.h"

#include "base/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

using namespace zel;

// A server on loopback, written in Python, that tells its port through a file.
class LoopbackServer
{
public:
    // Returns with port() still 0 when the spawn fails or no port is told within 100 waits of 100
    // ms, ten seconds; callers must check it.
    LoopbackServer(const test::ScratchFolder& folder, const std::string& script)
    {
        const auto program = folder.write("server.py", script);
        const auto portFile = folder / "port";
        // Debian's Python, which holds pyftpdlib.
        std::vector<std::string> words{
            "/usr/bin/python3", program.string(), portFile.string(), folder.path().string()};
        // The pointers lead into words, which must stay unchanged until the spawn; a null ends the
        // list.
        std::vector<char*> arguments;
        for (auto& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        if (posix_spawn(&pid_, "/usr/bin/python3", nullptr, nullptr, arguments.data(), environ)
            != 0)
            return;
        for (int wait = 0; wait < 100 && port_ == 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // The scripts write the port to a .tmp file and rename it, so a port file that exists
            // is complete. While it is missing the read fails and port_ stays 0.
            std::ifstream in(portFile);
            in >> port_;
        }
    }
    ~LoopbackServer()
    {
        // Signalling pid 0 would reach the test's own process group. The wait reaps the child, so
        // no zombie is left.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

// A path under /ok/ gives 18 * 1000 = 18000 bytes with their length; /nolength.png gives the same
// bytes, ended by closing the connection; /short.png promises 100000 bytes but sends 13. Port 0
// lets the system choose a free one. A closing parenthesis followed by a double quote would end
// the raw string, so the Python keeps to single quotes.
const char* httpServer = R"(
import http.server, socketserver, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith('/ok/'):
            body = b'\x89PNG picture bytes' * 1000
            self.send_response(200)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif self.path == '/nolength.png':
            self.send_response(200)
            self.end_headers()
            self.wfile.write(b'\x89PNG picture bytes' * 1000)
            self.wfile.flush()
            self.connection.close()
        elif self.path == '/short.png':
            self.send_response(200)
            self.send_header('Content-Length', '100000')
            self.end_headers()
            self.wfile.write(b'only a little')
            self.wfile.flush()
            self.connection.close()
        else:
            self.send_error(404)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
open(sys.argv[1] + '.tmp', 'w').write(str(server.server_address[1]))
import os; os.rename(sys.argv[1] + '.tmp', sys.argv[1])
server.serve_forever()
)";

TEST(Download, SavesWholeBodiesAndFailsOnErrorsAndShortBodies)
{
    test::ScratchFolder folder;
    // Declared after the folder, so the server is stopped before the folder is destroyed.
    LoopbackServer server(folder, httpServer);
    ASSERT_GT(server.port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    std::filesystem::create_directory(folder / "in");
    // An older file of the same name is replaced only by a whole download.
    const auto kept = folder.write("in/short.png", std::string("the user's own file"));

    struct Case
    {
        std::string path;
        bool succeeds;
        const char* name;
    };
    // The file is named after the last part of the address, without the query and with escapes
    // decoded. A slash that comes out of decoding must not split the path: ..%2F..%2Fescape.png is
    // saved in the folder as _.._escape.png.
    for (const Case& c : {Case{"/ok/%E5%9B%BE%20a.png?size=2", true, "图 a.png"},
             Case{"/missing.png", false, "missing.png"}, Case{"/short.png", false, "short.png"},
             Case{"/ok/..%2F..%2Fescape.png", true, "_.._escape.png"},
             Case{"/nolength.png", true, "nolength.png"}}) {
        // Starts at -1, so a callback that is never called shows.
        long long last = -1;
        auto got = net::download(base + c.path, folder / "in", [&](long long done, long long) {
            last = done;
            return true;
        });
        EXPECT_EQ(bool(got), c.succeeds) << c.path << (got ? "" : got.message());
        if (got) {
            EXPECT_EQ(*got, folder / "in" / c.name);
            EXPECT_EQ(std::filesystem::file_size(*got), 18000u);
            EXPECT_EQ(last, 18000);
        } else {
            // A failed download leaves no file behind; short.png exists only because it was there
            // before.
            EXPECT_EQ(std::filesystem::exists(folder / "in" / c.name), c.path == "/short.png");
        }
    }
    EXPECT_EQ(asText(asBytes(*readFile(kept))), "the user's own file");
    // A callback that returns false makes the download fail.
    EXPECT_FALSE(net::download(
        base + "/ok/x.png", folder / "in", [](long long, long long) { return false; }));
}

// The root lies in the scratch folder, where the tests can see what arrived. there.jpg has 12 *
// 500 = 6000 bytes. The password holds characters that would split an address if left unescaped.
// The download names no user and needs the anonymous account.
const char* ftpServer = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import os
root = os.path.join(sys.argv[2], 'server')
os.makedirs(root, exist_ok=True)
open(os.path.join(root, 'there.jpg'), 'wb').write(b'\xff\xd8 a picture' * 500)
authorizer = DummyAuthorizer()
authorizer.add_user('zel', 'pass word:@/', root, perm='elradfmw')
authorizer.add_anonymous(root)
FTPHandler.authorizer = authorizer
server = FTPServer(('127.0.0.1', 0), FTPHandler)
open(sys.argv[1] + '.tmp', 'w').write(str(server.address[1]))
os.rename(sys.argv[1] + '.tmp', sys.argv[1])
server.serve_forever()
)";

TEST(Ftp, UploadsWithTheLoginAndDownloads)
{
    test::ScratchFolder folder;
    LoopbackServer server(folder, ftpServer);
    ASSERT_GT(server.port(), 0);
    const auto file = folder.write("照片 #1.jpg", std::string(300000, 'p'));
    net::FtpLogin login{"127.0.0.1", server.port(), "zel", "pass word:@/", ""};
    long long total = 0;
    ASSERT_TRUE(net::uploadFtp(login, file, [&](long long done, long long) {
        total = done;
        return true;
    }));
    EXPECT_EQ(total, 300000);
    EXPECT_EQ(std::filesystem::file_size(folder / "server" / "照片 #1.jpg"), 300000u);

    login.password = "wrong";
    EXPECT_FALSE(net::uploadFtp(login, file, {}));

    const std::string address = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/there.jpg";
    std::filesystem::create_directory(folder / "in");
    auto got = net::download(address, folder / "in", {});
    ASSERT_TRUE(got) << got.message();
    EXPECT_EQ(std::filesystem::file_size(*got), 6000u);
}

// The folder after the host is the server's own name for it, blanks, "#" and "%" included.
TEST(Ftp, FilesArriveInTheFolderNamedAfterTheHost)
{
    test::ScratchFolder folder;
    const auto served = folder / "server";
    for (const char* inside : {"相册 #2", "a%20b/2024", "plain"})
        std::filesystem::create_directories(served / inside);
    LoopbackServer server(folder, ftpServer);
    ASSERT_GT(server.port(), 0);
    const auto file = folder.write("猫 咪.jpg", std::string(5000, 'c'));
    struct Case
    {
        const char* server;
        const char* arrives; // below the server's root
    };
    // The %20 belongs to the folder's name and must not be decoded to a blank. A scheme before the
    // host and a slash at the end are accepted; with no folder the file lands in the root.
    for (const Case& c :
        {Case{"127.0.0.1/相册 #2", "相册 #2"}, Case{"ftp://127.0.0.1/a%20b/2024/", "a%20b/2024"},
            Case{"127.0.0.1/plain", "plain"}, Case{"127.0.0.1", ""}}) {
        const net::FtpLogin login{c.server, server.port(), "zel", "pass word:@/", ""};
        const Status sent = net::uploadFtp(login, file, {});
        EXPECT_TRUE(sent) << c.server << ": " << (sent ? "" : sent.message());
        // With an error code a missing file fails this case alone instead of throwing out of the
        // loop.
        std::error_code error;
        EXPECT_EQ(std::filesystem::file_size(served / c.arrives / "猫 咪.jpg", error), 5000u)
            << c.server;
    }
}

// A server that greets and then drops the connection.
TEST(Ftp, ADroppedConnectionFails)
{
    test::ScratchFolder folder;
    // The script reads the client's first command and hangs up without answering, so the login
    // never completes.
    LoopbackServer server(folder, R"(
import socket, sys, os
listener = socket.socket()
listener.bind(('127.0.0.1', 0))
listener.listen(5)
open(sys.argv[1] + '.tmp', 'w').write(str(listener.getsockname()[1]))
os.rename(sys.argv[1] + '.tmp', sys.argv[1])
while True:
    connection, _ = listener.accept()
    connection.sendall(b'220 hello\r\n')
    connection.recv(100)
    connection.close()
)");
    ASSERT_GT(server.port(), 0);
    const auto file = folder.write("a.jpg", std::string("a"));
    auto sent = net::uploadFtp({"127.0.0.1", server.port(), "zel", "x", ""}, file, {});
    EXPECT_FALSE(sent);
}

} // namespace
