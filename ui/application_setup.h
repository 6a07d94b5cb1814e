#pragma once

// What QOB sets for the whole application before its first window: its name and version, the
// pictures the windows share, the window icon, and that closing the last window ends it. The
// program and the start-up benchmark both call this, so that what is timed is what runs.
void setUpApplication();
