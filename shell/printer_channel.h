#pragma once
// The printer channel LST: open from program start to the exit through the menu. The device "PRN" is the
// file PRN in the working directory, or the path in the environment variable OMRIX_PRN (a printer device,
// a FIFO, a file). It is opened for appending and never blocks: a FIFO without a reader or a device that
// refuses writes leaves the channel closed or drops the byte, and the program runs on. A file that is
// missing at the start is made by the first byte printed, in the directory it would have been made in at
// the start, so that a run that prints nothing leaves nothing behind.
#include <cstdint>
#include <string>

namespace shell {

class PrinterChannel {
 public:
  PrinterChannel() = default;
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;
  ~PrinterChannel() { Close(); }

  void Open();
  void Close();
  // Bytes can go out: the channel is open, or its file is to be made by the first of them.
  bool IsOpen() const { return fd_ >= 0 || dir_ >= 0; }
  // Writes one byte at once, untranslated; false when it could not be written.
  bool Write(uint8_t byte);

 private:
  int fd_ = -1;
  int dir_ = -1;      // while the file is still to be made: the directory it goes in
  std::string name_;  // and its name there
};

}  // namespace shell
