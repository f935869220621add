// The program-wide message hook: the one way any part of the system puts a
// message in front of the user. The application installs its message box;
// until then a program installs the standard-error hook, and tests install a
// hook that records the texts. With no hook installed, messages are dropped.
#pragma once

using MessageHookFn = void (*)(const char* text);

// Installs the hook (null removes it); answers the hook it replaces.
MessageHookFn SetMessageHook(MessageHookFn hook);

// Passes the zero-terminated Windows-1252 text to the installed hook.
void CallMessageHook(const char* text);

// Passes "Memory is dangerously low.  Save all work and close some windows".
void WarnMemoryLow();

// A hook that writes each message as one UTF-8 line to standard error, for
// programs that run before (or without) the workbench's message box.
void WriteMessageToStandardError(const char* text);
