// The built linkcoder.exe as a process under a real window system (wine, in
// Xvfb), driven from outside as a user's tools would: its controls found by
// their identifiers, clicked, read, its message boxes read and closed.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The form's controls, as the window numbers them: 100 and their place in
// the form's list, the menu items after them.
constexpr int kButtons[] = {101, 102, 103, 105, 106, 107};  // Button1 … Button6
constexpr int kMemo1 = 110;
constexpr int kMemo2 = 112;
constexpr int kN2 = 114;
constexpr const wchar_t* kWindowClass = L"linkcoder.TForm1";
constexpr auto kPatience = std::chrono::seconds(20);

// Waits until `done` holds, checking often; false when it never did.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The whole text, also when it changes between asking its length and reading it.
std::wstring TextOf(HWND window) {
  std::wstring text;
  std::size_t copied = 0;
  do {
    const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    text.assign(length + 2, L'\0');
    copied = static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  } while (copied + 1 >= text.size());  // it grew: what was read may be cut
  text.resize(copied);
  return text;
}

std::vector<HWND> FormWindows() {
  std::vector<HWND> windows;
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, kWindowClass, nullptr)) != nullptr) {
    windows.push_back(window);
  }
  return windows;
}

// A start of the program, ended when the test is done with it.
class Program {
 public:
  explicit Program(const std::wstring& arguments = L"") {
    std::wstring commandLine = L"\"" LINKCODER_WINDOW L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Wine now and then fails a start made as another process ends, with an
    // internal error (1359); a second try starts it.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &process_)) {
        return;
      }
      if (GetLastError() != ERROR_INTERNAL_ERROR) break;
    }
    ADD_FAILURE() << "linkcoder.exe does not start: error " << GetLastError();
  }
  ~Program() {
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      for (HWND window : FormWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process_.dwProcessId) PostMessageW(window, WM_CLOSE, 0, 0);
      }
      if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
      }
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Its window, once it shows one.
  HWND Window() const {
    HWND found = nullptr;
    WaitFor([&] {
      for (HWND window : FormWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process_.dwProcessId && IsWindowVisible(window)) found = window;
      }
      return found != nullptr;
    });
    return found;
  }

  // Its status, once it has ended; nothing when it goes on.
  std::optional<DWORD> Ended(DWORD milliseconds = 15000) const {
    if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return status;
  }

  DWORD Id() const { return process_.dwProcessId; }

 private:
  PROCESS_INFORMATION process_{};
};

// The message box that the program's window shows, once it shows one.
HWND MessageBoxOf(HWND form) {
  HWND box = nullptr;
  WaitFor([&] {
    box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr);
    while (box != nullptr && GetWindow(box, GW_OWNER) != form) {
      box = FindWindowExW(nullptr, box, L"#32770", nullptr);
    }
    return box != nullptr && IsWindowVisible(box);
  });
  return box;
}

void Click(HWND form, int button) { PostMessageW(GetDlgItem(form, button), BM_CLICK, 0, 0); }

// The output box's text once it is not `before`.
std::wstring OutputAfter(HWND form, const std::wstring& before) {
  std::wstring text = before;
  WaitFor([&] {
    text = TextOf(GetDlgItem(form, kMemo2));
    return text != before;
  });
  return text;
}

struct ButtonCase {
  int button;  // 0..5: 迅雷解密 … QQ旋风加密
  std::wstring input;
  std::wstring output;
};

TEST(Win32Window, EachButtonConvertsTheInputIntoTheOutputBox) {
  const ButtonCase cases[] = {
      {0, L"thunder://QUFhYmNaWg==", L"abc"},
      {1, L"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave", L"abc"},
      {2, L"qqdl://YWJj", L"abc"},
      {3, L"abc", L"thunder://QUFhYmNaWg=="},
      {4, L"abc", L"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave"},
      {5, L"abc", L"qqdl://YWJj"},
      // Chinese typed text is encoded as code page 936 bytes, and comes back.
      {3, L"http://例子.cn/下载.zip", L"thunder://QUFodHRwOi8vwP3X0y5jbi/PwtTYLnppcFpa"},
      {0, L"thunder://QUFodHRwOi8vwP3X0y5jbi/PwtTYLnppcFpa", L"http://例子.cn/下载.zip"},
  };
  const Program program;
  HWND form = program.Window();
  ASSERT_NE(form, nullptr);
  for (const ButtonCase& c : cases) {
    SetWindowTextW(GetDlgItem(form, kMemo2), L"-");
    SetWindowTextW(GetDlgItem(form, kMemo1), c.input.c_str());
    Click(form, kButtons[c.button]);
    EXPECT_EQ(OutputAfter(form, L"-"), c.output) << "button " << c.button + 1;
  }
}

TEST(Win32Window, AFailedDecodeEmptiesTheOutputAndSaysWhy) {
  const Program program;
  HWND form = program.Window();
  ASSERT_NE(form, nullptr);
  SetWindowTextW(GetDlgItem(form, kMemo2), L"http://example.com/an-earlier-result.zip");
  SetWindowTextW(GetDlgItem(form, kMemo1), L"thunder://QUFhYmNaWg==");
  Click(form, kButtons[1]);  // 快车解密 of a Thunder link
  HWND box = MessageBoxOf(form);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(box), L"linkcoder");
  // The message as the design words it, the detail below it.
  EXPECT_EQ(TextOf(GetDlgItem(box, 0xFFFF)), L"你输入的不是快车链！\r\n\r\n这是 迅雷 链接");
  // No earlier result stays for a hurried user to copy.
  EXPECT_EQ(TextOf(GetDlgItem(form, kMemo2)), L"");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
}

TEST(Win32Window, AClickEmptiesTheInputAndCtrlZBringsItBack) {
  const Program program;
  HWND form = program.Window();
  ASSERT_NE(form, nullptr);
  HWND input = GetDlgItem(form, kMemo1);
  EXPECT_EQ(TextOf(input), L"请输入你要加密或者解密的下载\r\n链\r\n");
  PostMessageW(input, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(input, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(WaitFor([&] { return TextOf(input).empty(); }));
  PostMessageW(input, WM_CHAR, 0x1A, 0);  // Ctrl+Z
  EXPECT_TRUE(WaitFor([&] { return TextOf(input) == L"请输入你要加密或者解密的下载\r\n链\r\n"; }));
}

// A Win32 edit box takes 32,767 characters unless told otherwise, and cuts a
// paste silently. The text is a page's: lines of links (wine's edit box
// breaks one line of megabytes in time that grows with its square).
TEST(Win32Window, APasteOfTenMebibytesArrivesWhole) {
  const Program program;
  HWND form = program.Window();
  ASSERT_NE(form, nullptr);
  const std::wstring line = L"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vz8LU2C9hLnppcFpa\r\n";
  std::wstring big;
  while (big.size() < (std::size_t{10} << 20)) big += line;
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (big.size() + 1) * sizeof(wchar_t));
  ASSERT_NE(data, nullptr);
  std::copy_n(big.c_str(), big.size() + 1, static_cast<wchar_t*>(GlobalLock(data)));
  GlobalUnlock(data);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, data);
  CloseClipboard();
  PostMessageW(form, WM_COMMAND, kN2, 0);  // 粘贴
  HWND input = GetDlgItem(form, kMemo1);
  EXPECT_TRUE(WaitFor([&] {
    return static_cast<std::size_t>(SendMessageW(input, WM_GETTEXTLENGTH, 0, 0)) == big.size();
  }));
  EXPECT_EQ(TextOf(input), big);
}

TEST(Win32Window, ALaterStartHandsItsLinkToTheWindowOpen) {
  const Program first;
  HWND form = first.Window();
  ASSERT_NE(form, nullptr);
  SetWindowTextW(GetDlgItem(form, kMemo2), L"http://example.com/an-earlier-result.zip");
  const Program second(L"FLASHGET://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave");
  EXPECT_EQ(second.Ended(), DWORD{0});
  EXPECT_EQ(TextOf(GetDlgItem(form, kMemo1)),
            L"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave");
  EXPECT_EQ(TextOf(GetDlgItem(form, kMemo2)), L"");
  // A link clicked while that one waits is added as a line, and Ctrl+Z takes it back.
  const Program third(L"qqdl://YWJj");
  EXPECT_EQ(third.Ended(), DWORD{0});
  HWND input = GetDlgItem(form, kMemo1);
  EXPECT_EQ(TextOf(input), L"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave\r\nqqdl://YWJj");
  PostMessageW(input, WM_CHAR, 0x1A, 0);  // Ctrl+Z
  EXPECT_TRUE(WaitFor(
      [&] { return TextOf(input) == L"Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave"; }));
  EXPECT_EQ(FormWindows().size(), 1u);
  // The focus is on 快车解密, so that Return decodes it.
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread));
  EXPECT_EQ(thread.hwndFocus, GetDlgItem(form, kButtons[1]));
}

TEST(Win32Window, StartsAtTheSameMomentGiveOneWindow) {
  for (int round = 0; round < 5; ++round) {
    const Program a(L"qqdl://YWJj");
    const Program b(L"qqdl://YWJk");
    ASSERT_TRUE(WaitFor([&] { return a.Ended(0) || b.Ended(0); })) << "round " << round;
    const Program& open = a.Ended(0) ? b : a;
    ASSERT_NE(open.Window(), nullptr);
    EXPECT_EQ(FormWindows().size(), 1u) << "round " << round;
  }
}

// After the installer has registered the window for thunder: links: the
// command it registered, started with a link as the system starts it for a
// browser, brings the link into the window.
TEST(Win32Installed, ALinkStartedThroughTheRegisteredCommandReachesTheWindow) {
  if (std::getenv("LINKCODER_INSTALLED") == nullptr) GTEST_SKIP() << "not installed";
  ASSERT_TRUE(FormWindows().empty());
  std::wstring command(1024, L'\0');
  DWORD size = static_cast<DWORD>(command.size() * sizeof(wchar_t));
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Classes\\thunder\\shell\\open\\command",
                         nullptr, RRF_RT_REG_SZ, nullptr, command.data(), &size),
            ERROR_SUCCESS);
  command.resize(size / sizeof(wchar_t) - 1);
  const std::size_t argument = command.find(L"%1");
  ASSERT_NE(argument, std::wstring::npos) << "the command takes no link";
  command.replace(argument, 2, L"thunder://QUFhYmNaWg==");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  HWND form = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<HWND> windows = FormWindows();
    form = windows.empty() ? nullptr : windows.front();
    return form != nullptr && TextOf(GetDlgItem(form, kMemo1)) == L"thunder://QUFhYmNaWg==";
  }));
  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return FormWindows().empty(); }));
}

// The screen's pixels under `window`, frame and all, as a 24-bit BMP file.
void SaveScreenshot(HWND window, const char* path) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, previous);
  BITMAPINFOHEADER info{sizeof info, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~DWORD{3};
  std::string pixels(stride * static_cast<DWORD>(height), '\0');
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof info;
  const BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(offset + pixels.size()), 0, 0, offset};
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

// The window as a user sees it after decoding a link, for the docs.
TEST(Win32Window, DrawsItselfInChinese) {
  const char* path = std::getenv("LINKCODER_SCREENSHOT");
  if (path == nullptr) GTEST_SKIP() << "LINKCODER_SCREENSHOT names no file";
  const Program program(L"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vz8LU2C9hLnppcFpa");
  HWND form = program.Window();
  ASSERT_NE(form, nullptr);
  Click(form, kButtons[0]);
  ASSERT_EQ(OutputAfter(form, L""), L"http://example.com/下载/a.zip");
  SetForegroundWindow(form);
  RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  SaveScreenshot(form, path);
}

}  // namespace
