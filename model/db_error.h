#pragma once
// The reset of the table layer's error state.

// Resets the table engine's error word and clears the program's last database error.
void clear_db_error();
