// SPDX-License-Identifier: MIT
// The least compositor a client's round trip gets an answer from: libwayland-server's own
// display, which answers wl_display.sync by itself, on a thread of the test.
#pragma once

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <wayland-server-core.h>

// Listens on a socket of a fresh folder and names it in WAYLAND_DISPLAY (an absolute path)
// while it lives; the variable's value before is put back afterwards.
class WaylandServer {
public:
    WaylandServer()
    {
        char folder[] = "/tmp/velmo-compositor-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        m_folder = folder;
        m_path = m_folder + "/wayland-0";
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd, 4) != 0) {
            if (fd >= 0)
                close(fd);
            return;
        }
        m_display = wl_display_create();
        if (m_display == nullptr || wl_display_add_socket_fd(m_display, fd) != 0) {
            close(fd);
            return;
        }
        if (const char* before = std::getenv("WAYLAND_DISPLAY")) {
            m_hadDisplay = true;
            m_before = before;
        }
        setenv("WAYLAND_DISPLAY", m_path.c_str(), 1);
        // wl_display_terminate does not wake this libwayland's loop: it looks at m_stop
        // every 50 ms instead.
        m_thread = std::thread([this] {
            wl_event_loop* loop = wl_display_get_event_loop(m_display);
            while (!m_stop) {
                wl_event_loop_dispatch(loop, 50);
                wl_display_flush_clients(m_display);
            }
        });
    }

    WaylandServer(const WaylandServer&) = delete;
    WaylandServer& operator=(const WaylandServer&) = delete;

    ~WaylandServer()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
            if (m_hadDisplay)
                setenv("WAYLAND_DISPLAY", m_before.c_str(), 1);
            else
                unsetenv("WAYLAND_DISPLAY");
        }
        if (m_display != nullptr)
            wl_display_destroy(m_display);
        if (!m_folder.empty()) {
            unlink(m_path.c_str());
            rmdir(m_folder.c_str());
        }
    }

    bool listening() const { return m_thread.joinable(); }

private:
    std::string m_folder;
    std::string m_path;
    wl_display* m_display = nullptr;
    bool m_hadDisplay = false;
    std::string m_before;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
