// Walks the Fotoschlank installer, started without /S, forward to the page
// whose heading begins with TITLE, as a user clicking "Weiter" would, and writes what
// that page shows to OUTPUT (UTF-8): the text of its licence box, and for each
// entry of its component list the entry's text, the right edge of that text
// and the width the list shows, in pixels, tab-separated. The installer stays
// on that page. Cross-built and run under wine by
// scripts/check-windows-package.sh; it reads the installer's controls from
// outside, so the tree view's items go through memory in its process.
// Usage: installer-pages.exe TITLE OUTPUT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
// commctrl.h needs windows.h before it.
#include <commctrl.h>

namespace {

using namespace std::chrono_literals;

constexpr int kNextButton = 1;  // the outer window's "Weiter" ("Annehmen" on the licence page)
constexpr int kHeading = 1037;  // the outer window's page heading
constexpr int kLicenceText = 1000;
constexpr int kComponentList = 1032;

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

void fail(const std::wstring& message)
{
    std::fprintf(stderr, "FEHLER: %s\n", utf8(message).c_str());
    std::exit(1);
}

std::wstring className(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring textOf(HWND window)
{
    // WM_GETTEXT crosses into the installer's process with its buffer.
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
    text.resize(std::size_t(copied));
    return text;
}

HWND installerWindow()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            if (IsWindowVisible(window) && className(window) == L"#32770" && GetDlgItem(window, kHeading) &&
                textOf(window).find(L"Fotoschlank") != std::wstring::npos) {
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

// The page inside the outer window: a dialog of its own for every page.
HWND currentPage(HWND installer)
{
    for (HWND child = GetWindow(installer, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && className(child) == L"#32770")
            return child;
    }
    return nullptr;
}

template <typename Found>
auto waitFor(Found found, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (auto result = found(); result || std::chrono::steady_clock::now() > end)
            return result;
        std::this_thread::sleep_for(100ms);
    }
}

// Memory in the installer's process, for the tree view's messages, which
// carry pointers that only the installer can follow.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, std::size_t size) : size_(size)
    {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process_)
            address_ = static_cast<char*>(VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
        if (!address_)
            fail(L"kein Speicher im Prozess des Installers");
    }
    ~RemoteBuffer()
    {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    char* at(std::size_t offset) const { return address_ + offset; }
    void write(std::size_t offset, const void* data, std::size_t size) const
    {
        if (offset + size > size_ || !WriteProcessMemory(process_, at(offset), data, size, nullptr))
            fail(L"Schreiben in den Installer-Prozess fehlgeschlagen");
    }
    void read(std::size_t offset, void* data, std::size_t size) const
    {
        if (offset + size > size_ || !ReadProcessMemory(process_, at(offset), data, size, nullptr))
            fail(L"Lesen aus dem Installer-Prozess fehlgeschlagen");
    }

private:
    std::size_t size_;
    HANDLE process_ = nullptr;
    char* address_ = nullptr;
};

std::string componentLines(HWND list)
{
    constexpr std::size_t kTextOffset = 512;
    constexpr std::size_t kTextChars = 256;
    const RemoteBuffer remote(list, kTextOffset + kTextChars * sizeof(wchar_t));
    RECT client = {};
    GetClientRect(list, &client);
    std::string lines;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(list, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (; item;
         item = reinterpret_cast<HTREEITEM>(SendMessageW(list, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, LPARAM(item)))) {
        TVITEMW query = {};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = reinterpret_cast<wchar_t*>(remote.at(kTextOffset));
        query.cchTextMax = int(kTextChars);
        remote.write(0, &query, sizeof query);
        SendMessageW(list, TVM_GETITEMW, 0, LPARAM(remote.at(0)));
        std::vector<wchar_t> text(kTextChars, L'\0');
        remote.read(kTextOffset, text.data(), text.size() * sizeof(wchar_t));
        text.back() = L'\0';

        // TVM_GETITEMRECT takes the item in the rectangle it fills.
        RECT bounds = {};
        std::memcpy(&bounds, &item, sizeof item);
        remote.write(0, &bounds, sizeof bounds);
        if (!SendMessageW(list, TVM_GETITEMRECT, TRUE, LPARAM(remote.at(0))))
            fail(L"die Liste nennt keinen Platz für einen Eintrag");
        remote.read(0, &bounds, sizeof bounds);
        lines += utf8(text.data()) + '\t' + std::to_string(bounds.right) + '\t' + std::to_string(client.right) + '\n';
    }
    return lines;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        fail(L"Aufruf: installer-pages.exe TITEL AUSGABE");
    const std::wstring title = argv[1];
    const HWND installer = waitFor(installerWindow, 60s);
    if (!installer)
        fail(L"kein Installer-Fenster");

    for (int step = 0; !textOf(GetDlgItem(installer, kHeading)).starts_with(title); ++step) {
        const HWND page = waitFor([&] { return currentPage(installer); }, 10s);
        const HWND next = GetDlgItem(installer, kNextButton);
        if (step > 12 || !page || !IsWindowEnabled(next))
            fail(L"keine Seite \"" + title + L"\" (zuletzt: \"" + textOf(GetDlgItem(installer, kHeading)) + L"\")");
        PostMessageW(installer, WM_COMMAND, MAKEWPARAM(kNextButton, BN_CLICKED), LPARAM(next));
        if (!waitFor([&] { return currentPage(installer) != page; }, 10s))
            fail(L"\"Weiter\" führt nicht weiter");
    }
    // The page fills its controls as it opens.
    std::this_thread::sleep_for(1s);
    const HWND page = currentPage(installer);

    std::string description;
    if (const HWND licence = GetDlgItem(page, kLicenceText))
        description = utf8(textOf(licence));
    else if (const HWND list = GetDlgItem(page, kComponentList))
        description = componentLines(list);
    else
        fail(L"die Seite \"" + title + L"\" hat weder Lizenztext noch Komponentenliste");
    std::ofstream output(std::filesystem::path(argv[2]), std::ios::binary);
    output << description;
    return output.flush() ? 0 : 1;
}
