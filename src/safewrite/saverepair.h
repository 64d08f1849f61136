#pragma once

// Repairs the files whose write in place was cut short by SIGKILL, a crash
// or a power cut: each record of the state directory that no running copy
// of the program holds puts its file's old bytes back, so that the file is
// again wholly as it was before that save, and goes. The file is written
// only while it is still the very file the save wrote (device, inode and
// owner), with a length and a change time that the write could have left,
// and no symbolic link at the path's end; a record that is damaged, or
// whose file is gone or changed since, is left as it is. A line on the
// standard error says what was put back or why a record was left. Called
// once at start, before any picture is opened.
void repaircutsaves();
