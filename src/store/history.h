#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "store/buffer.h"
#include "store/involution.h"

class DiskBuffer;
struct Record;

// The undo history of the picture and its selection: a list of steps, the
// steps before the cursor undone last to first and those after it redone.
//
// While a step is recorded, the stores of the picture and the selection
// report to the history: before the first write to a tile of 16 x 16 pixels
// of the picture its old bytes are kept, and a store that the step destroys
// is taken over as it is, swap file and all. Undo and redo swap the kept
// bytes with those of the picture and hand the stores back and forth, so
// each gives back exactly the picture and selection the other took away. A
// step whose exact inverse is an operation of the caller keeps no bytes.
//
// A change of the selection alone (a copy) is no step of its own and keeps
// the steps that could be redone; the next undo or redo first gives the
// selection back as the step left it, so that the caller's operations meet
// exactly the state they left. Once a new step follows, the change stays in
// the history between the two, undone with the step before it.
//
// The bytes live in one file of the current directory ("Pixra00.und" ...
// "Pixra99.und"), made with the first step kept, locked like the swap files
// and removed with them; the file grows and shrinks with the history.
// The file tells what it holds: a header at its start names the last step
// and where the next one begins, and each step ends in a trailer (its name,
// its operation, the stores it holds by their swap files' names, its place,
// whether it is undone), so that a later run takes the history over with
// the picture's store (takefile). Every record of a step is in the file
// before the bytes it keeps change, so the records after the last step are
// those of the step that was under way, and undoing them gives back the
// picture as that step found it, whenever the program ended.
// Without the file they are kept in memory, and take at most a quarter of
// the memory the machine has available. When there is no room, or the file
// system would keep less than an eighth of itself free, the oldest steps are
// dropped first; a step that cannot be kept at all clears the history, and
// the change itself goes on as if nothing were recorded. Every
// record read back is checked against the picture before any is applied: a
// file that cannot be read, or was damaged by another process, ends the
// history and leaves the picture as it was.
class History {
 public:
  // What undo and redo did: whether there was a step, the caller's
  // operation to run for a step kept as one (0 for none), else the name the
  // step was begun with.
  // The columns and rows of the picture a step wrote in place, inclusive;
  // empty when left > right.
  struct Area {
    uint32_t left = UINT32_MAX;
    uint32_t top = UINT32_MAX;
    uint32_t right = 0;
    uint32_t bottom = 0;
  };
  // What a step that puts another picture in place (NEW, OPEN) hands back
  // and forth besides the stores: the picture's file name and the view's
  // scroll position.
  struct Place {
    std::string filename;
    uint32_t x = 0;
    uint32_t y = 0;
  };
  // `placed` when the place given to undo or redo was replaced, `recolored`
  // when the colours given to them were.
  struct Outcome {
    bool done = false;
    int operation = 0;
    const char* name = nullptr;
    Area area;
    bool placed = false;
    bool recolored = false;
  };

  // The memory the machine has available, in bytes; 0 when unknown.
  using Available = uint64_t (*)();
  static uint64_t memoryavailable();
  explicit History(Available available = memoryavailable);
  ~History();
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // A step named `name` (a text that lives as long as the program) begins:
  // the stores in place report their writes until the step ends. It is kept
  // when the picture changed, given the stores in place at its end; discard
  // drops it whatever it did. end tells whether the picture may have changed
  // (the step kept, or lost for want of room). A step ended with the
  // `before` place keeps it, and its undo gives it back. Both only look at
  // the stores, which stay their owners': a store the step destroys passes
  // to the history through released, and undo and redo hand stores over.
  void begin(Buffer* picture, Buffer* selection, const char* name);
  bool end(const Buffer* picture, const Buffer* selection, const Place* before = nullptr);
  void discard();
  // A step whose exact inverse is the caller's `operation`, its own inverse.
  void exact(int operation);
  // Runs `op` over the picture in place, band by band, for a step kept by
  // exact (before the step is told) or undone or redone by its operation:
  // before a band changes, its old bytes are in the history file, so that a
  // run ended at any moment leaves what takes the picture back to where the
  // history says it is (takefile). Without a file it just runs.
  void runexact(Buffer& picture, Involution op);
  // Makes the history file now, so that the session's record names it
  // before a step changes any byte; false when it has none on disk.
  bool makefile() { return openfile() && slot_ >= 0; }
  // While a step is recorded: it changes the picture's colours, which were
  // `before` (the first call of the step counts). The step is kept for that
  // alone, and its undo and redo hand the colours back and forth.
  void keepcolors(const Palette& before);
  // While a step is recorded, before any write of it: the step moved every
  // pixel value v of the picture to forward[v] in place (through the bytes
  // for a store no step records), and back[] takes each back. The step keeps
  // the two maps instead of bytes; redo and undo apply them.
  void mapped(const ColorMap& forward, const ColorMap& back);
  // Forgets every step, as for a new picture.
  void clear();

  // The hooks of the stores (see Buffer): columns first ... last of `row`
  // are about to be written; `count` whole rows from `first`; the store is
  // being destroyed, and the history may take its bytes over.
  void written(Buffer& store, uint32_t row, uint32_t first, uint32_t last);
  void writtenrows(Buffer& store, uint32_t first, uint32_t count);
  void released(Buffer& store);

  // Swap the last undoable step, or the first redoable one, with the picture
  // and the selection, which may be replaced by stores of other sizes.
  // A step that keeps a place swaps it with `place` as well, and one that
  // keeps colours swaps them with `colors`.
  Outcome undo(std::unique_ptr<Buffer>& picture, std::unique_ptr<Buffer>& selection,
               Place* place = nullptr, Palette* colors = nullptr);
  Outcome redo(std::unique_ptr<Buffer>& picture, std::unique_ptr<Buffer>& selection,
               Place* place = nullptr, Palette* colors = nullptr);

  // Undo and redo that take longer than about a third of a second report
  // the fraction done to `show` from then on.
  using Progress = void (*)(double fraction);
  void showprogress(Progress show) { progress_ = show; }

  // The message about steps dropped since the last call, or nullptr.
  const char* notice();
  size_t undoable() const { return cursor_; }
  size_t redoable() const { return steps_.size() - cursor_; }
  // The bytes the history takes on the disk or in memory, its file's and
  // those of the stores it holds.
  uint64_t footprint() const;

  // Removes the live history files (for the ways out that skip
  // destructors); uses only a static table and unlink, as signal handlers may.
  static void removeall();
  // Moves the live history files into directory `to`, as
  // DiskBuffer::moveall moves the swap files; for a signal handler.
  static bool moveall(int to);
  // The names of the live history files.
  static std::vector<std::string> livenames();
  // The name of the history's file in the current directory, empty when it
  // has none there.
  const char* filename() const { return slot_ >= 0 ? name_ : ""; }

  // Opens a store the history held, kept under the swap file's name `name`,
  // of `width` x `height`; null when it cannot be had.
  using Opener =
      std::function<std::unique_ptr<Buffer>(const char* name, uint32_t width, uint32_t height)>;
  // Takes over the history file `name` of directory `from`, left by an
  // earlier run with `picture`: the step that was under way is undone in
  // the picture first, then the steps are read back with their stores
  // (through `open`), as far back as each can be had. A history that is no
  // recording takes none of its steps, and a step that undo or redo was
  // going through when the run ended is finished in the picture, the steps
  // then forgotten. False when there is no such file to take, or a history
  // file already; the picture is then as the store holds it.
  bool takefile(int from, const char* name, Buffer* picture, const Opener& open);
  // Whether the file of device `dev` and inode `ino` is a live history file.
  static bool ishistoryfile(unsigned long dev, unsigned long ino);

 private:
  struct Step {
    // The step's records fill [begin, records) of the file, its trailer
    // [trailerat, end); 0 for a trailer not yet written.
    uint64_t begin = 0;
    uint64_t records = 0;
    uint64_t trailerat = 0;
    uint64_t end = 0;
    int operation = 0;
    const char* name = nullptr;
    Area area;
    // A change of the selection alone, undone and redone with the next step
    // that is none.
    bool quiet = false;
    // Whether the step replaced the picture and the selection, and the
    // stores they had on the other side of the step.
    bool replaced[2] = {};
    std::unique_ptr<Buffer> store[2];
    // The place on the other side of the step, for one that keeps it.
    bool placed = false;
    Place place;
    // While undo or redo swaps the records: which of the two.
    uint32_t transit = 0;
    // The colours on the other side of the step, for one that changed them.
    bool colored = false;
    Palette colors{};
    // The maps of a step that moved every pixel value in place.
    bool mapped = false;
    ColorMap forward{};
    ColorMap back{};
  };
  // A store destroyed during the step, taken over until the step ends.
  struct Held {
    bool released = false;
    DiskBuffer* bytes = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
  };

  struct Trailer;
  // What a step's records are going through while undo or redo swaps them.
  static constexpr uint32_t UNDOING = 1;
  static constexpr uint32_t REDOING = 2;
  bool openfile();
  void writeheader();
  void seal(size_t from);
  void writetrailer(size_t index, uint32_t transit = 0, uint64_t progress = 0);
  void rewrite(size_t from, size_t to);
  bool readtrailer(uint64_t at, Trailer& t, std::string& place) const;
  bool readsteps(std::vector<Step>& read, Buffer* picture, const Opener& open);
  void recoverunderway(uint64_t from, Buffer* picture);
  bool recoverexact(uint64_t at, const Record& r, Buffer* picture);
  bool stepfrom(const Trailer& t, const std::string& place, uint64_t at, Step& s,
                const Opener& open);
  bool put(uint64_t at, const uint8_t* bytes, size_t n);
  bool get(uint64_t at, uint8_t* bytes, size_t n) const;
  bool roomfor(uint64_t at, size_t n) const;
  bool putroom(uint64_t at, const uint8_t* bytes, size_t n, const Step* busy);
  bool makeroom(const Step* busy);
  bool append(const uint8_t* bytes, size_t n);
  bool flush();
  void sendpending();
  void capture(uint32_t col, uint32_t row, uint32_t w, uint32_t h);
  bool take(Held& held, std::unique_ptr<Buffer>& store);
  void keepchange();
  void commitchange();
  void givebackchange(std::unique_ptr<Buffer>& selection);
  static void swapstores(Step& s, std::unique_ptr<Buffer>& picture,
                         std::unique_ptr<Buffer>& selection);
  static Outcome outcome(Step& s, Place* place, Palette* colors);
  static void mapvalues(const Step& s, Buffer* picture, bool forward);
  uint64_t filebytes() const;
  uint64_t inmemory() const;
  bool memoryfor(uint64_t n) const;
  bool heldroom() const;
  uint64_t swapwindows(uint64_t from, uint64_t to, Buffer* picture, size_t index);
  static void swapwindow(uint8_t* window, size_t used, Buffer* picture);
  bool swaprecords(size_t index, uint32_t transit, Buffer* picture);
  Outcome fail(const char* why);
  bool netnil();
  void detach();
  void finish();
  void drop(size_t from, size_t to);
  void shrink();

  Available available_;
  Progress progress_ = nullptr;
  int fd_ = -1;
  int slot_ = -1;
  char name_[16] = {};
  // The names of the steps read back from a file.
  std::deque<std::string> names_;
  bool triedfile_ = false;
  // Whether the operation run next is that of a step undo or redo went
  // through, which the history counts as done already.
  bool exactfinishing_ = false;
  std::deque<Step> steps_;
  size_t cursor_ = 0;
  // The file's header takes its first bytes.
  static constexpr uint64_t HEADER = 64;
  uint64_t tail_ = HEADER;  // one past the last byte of every step
  uint64_t filesize_ = 0;
  const char* notice_ = nullptr;
  // The selection as the last step, undo or redo left it, while a change of
  // the selection alone follows.
  bool changed_ = false;
  std::unique_ptr<Buffer> changedfrom_;

  // The step being recorded.
  bool recording_ = false;
  bool droppedinstep_ = false;
  bool lost_ = false;
  // Why the step is lost: no room, unless it did what no step can keep.
  const char* lostwhy_ = nullptr;
  bool wrote_ = false;
  Step current_;
  Buffer* attached_[2] = {};
  bool began_[2] = {};  // whether the picture and the selection had a store
  Held held_[2];
  uint64_t writeat_ = 0;  // one past the step's last byte, those waiting included
  std::unique_ptr<uint8_t[]> pending_;
  size_t pendingused_ = 0;
  // Per tile of the picture, whether its old bytes are kept in this step;
  // the words from savedlo_ to savedhi_ may hold set bits.
  std::vector<uint64_t> saved_;
  uint32_t tilesperrow_ = 0;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  size_t savedlo_ = SIZE_MAX;
  size_t savedhi_ = 0;
};
