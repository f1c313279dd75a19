#pragma once

// The Print command: the range, the system's Print dialog, then the pages of the open
// account's register in the view in use. Does nothing while no account is open.
void PrintRegister();

// The messages of printing (title "Print").
inline constexpr const char kPrintTitle[] = "Print";
inline constexpr const char kNoPrinterText[] = "No printer is installed. Add a printer, then print again.";
inline constexpr const char kPrintFailedText[] = "The register could not be printed.";
