{ A host of the module written the way a Delphi program is: loads r10.dll with LoadLibraryW, binds the
  exports by name and calls them in the register convention, running the steps given on its
  command line, in order, each announced on standard error ("> step") as c_host.c does.

    fpc_host LIBRARY STEP...
      connect=FILE   DBSyncXE with the bytes of FILE ("connect=-": a nil pointer)
      company=N      SetEmpresa(N), N a Double
      report=M       Ex_F_RMapaRegistroPHV6 (M: 1 modal, 0 modeless)
      exit           LibExit
      unload         FreeLibrary
      close=MS       from then on, every MS milliseconds while the module runs a message loop,
                     posts WM_CLOSE to each visible and enabled top-level window of the thread,
                     as a user closing the window in front would, and prints
                     "closing window: TITLE" once for each. Only Qt's "windows" platform makes
                     Win32 windows; under Wine they need an X server or the null graphics
                     driver (HKCU\Software\Wine\Drivers, Graphics=null)

  Around every call it compares the stack pointer before and after: a callee that pops a
  different number of bytes than the declaration says ends the run with
  "ESP changed by N in NAME" and exit status 4. A callee that leaves the x87 or SSE control word
  changed ends it with "FPU control changed from ... in NAME" and status 5: the host's floating
  point would then behave differently. A missing export ends the run with status 3, a bad step
  with 2.

  Only the Windows API is used, through declarations of its own, so that the program needs no
  more of the run-time library than the system unit. The FPU and SSE control words stay as the
  run-time library sets them, which are Delphi's: overflow, zero division and invalid operations
  raise exceptions. }

{$mode delphi}
{$asmmode intel}
{$apptype console}
{$stackframes on}
program fpc_host;

type
  HMODULE = PtrUInt;
  TWinHandle = PtrUInt;

  TDBSyncXE = procedure(Application, Screen: Pointer; ConnectionText: PAnsiChar); register;
  TSetEmpresa = procedure(Codigo: Double); register;
  TEx_F_RMapaRegistroPHV6 = procedure(Application: Pointer; Modal: Byte); register;
  TLibExit = procedure; register;

const
  STD_ERROR_HANDLE = LongWord(-12);
  GENERIC_READ = $80000000;
  FILE_SHARE_READ = 1;
  OPEN_EXISTING = 3;
  INVALID_HANDLE_VALUE = TWinHandle(-1);
  CP_ACP = 0;
  WM_CLOSE = $0010;

function LoadLibraryW(FileName: PWideChar): HMODULE; stdcall; external 'kernel32.dll';
function GetProcAddress(Module: HMODULE; Name: PAnsiChar): Pointer; stdcall; external 'kernel32.dll';
function FreeLibrary(Module: HMODULE): LongBool; stdcall; external 'kernel32.dll';
function GetLastError: LongWord; stdcall; external 'kernel32.dll';
function GetStdHandle(Which: LongWord): TWinHandle; stdcall; external 'kernel32.dll';
function WriteFile(Handle: TWinHandle; Buffer: Pointer; Count: LongWord; out Written: LongWord;
  Overlapped: Pointer): LongBool; stdcall; external 'kernel32.dll';
function ReadFile(Handle: TWinHandle; Buffer: Pointer; Count: LongWord; out Read: LongWord;
  Overlapped: Pointer): LongBool; stdcall; external 'kernel32.dll';
function CreateFileW(Name: PWideChar; Access, Share: LongWord; Security: Pointer;
  Disposition, Flags: LongWord; Template: TWinHandle): TWinHandle; stdcall; external 'kernel32.dll';
function GetFileSize(Handle: TWinHandle; High: Pointer): LongWord; stdcall; external 'kernel32.dll';
function CloseHandle(Handle: TWinHandle): LongBool; stdcall; external 'kernel32.dll';
function GetCommandLineW: PWideChar; stdcall; external 'kernel32.dll';
function LocalFree(Memory: Pointer): Pointer; stdcall; external 'kernel32.dll';
function WideCharToMultiByte(CodePage, Flags: LongWord; Wide: PWideChar; WideCount: LongInt;
  Bytes: PAnsiChar; ByteCount: LongInt; DefaultChar: PAnsiChar; UsedDefault: Pointer): LongInt;
  stdcall; external 'kernel32.dll';
function GetCurrentThreadId: LongWord; stdcall; external 'kernel32.dll';
function SetTimer(Window: TWinHandle; Id: PtrUInt; Milliseconds: LongWord; Proc: Pointer): PtrUInt;
  stdcall; external 'user32.dll';
function EnumThreadWindows(Thread: LongWord; Proc: Pointer; Param: PtrInt): LongBool; stdcall;
  external 'user32.dll';
function IsWindowVisible(Window: TWinHandle): LongBool; stdcall; external 'user32.dll';
function IsWindowEnabled(Window: TWinHandle): LongBool; stdcall; external 'user32.dll';
function GetWindowTextW(Window: TWinHandle; Text: PWideChar; Size: LongInt): LongInt; stdcall;
  external 'user32.dll';
function PostMessageW(Window: TWinHandle; Message: LongWord; WParam: PtrUInt; LParam: PtrInt): LongBool;
  stdcall; external 'user32.dll';
function CommandLineToArgvW(CommandLine: PWideChar; out Count: LongInt): PPWideChar; stdcall;
  external 'shell32.dll';

var
  DBSyncXE: TDBSyncXE;
  SetEmpresa: TSetEmpresa;
  Ex_F_RMapaRegistroPHV6: TEx_F_RMapaRegistroPHV6;
  LibExit: TLibExit;

{ Unbuffered, so that these lines and the module's own come out in the order they were written. }
procedure ErrorLine(const Text: AnsiString);
var
  Line: AnsiString;
  Written: LongWord;
begin
  Line := Text + #10;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), PAnsiChar(Line), Length(Line), Written, nil);
end;

{ In the ANSI code page, as a Windows console program writes to a file or a pipe. }
function Ansi(Wide: PWideChar): AnsiString;
var
  Count: LongInt;
begin
  Result := '';
  Count := WideCharToMultiByte(CP_ACP, 0, Wide, -1, nil, 0, nil, nil);
  if Count <= 1 then
    Exit;
  SetLength(Result, Count);
  WideCharToMultiByte(CP_ACP, 0, Wide, -1, PAnsiChar(Result), Count, nil, nil);
  SetLength(Result, Count - 1);
end;

function Decimal(N: Int64): AnsiString;
begin
  Str(N, Result);
end;

type
  { What a callee must leave as it found it: the stack pointer and the floating-point control. }
  TCallerState = record
    ESP: PtrUInt;
    FPUControl: Word;
    SSEControl: LongWord;
  end;

procedure TakeFpuState(var State: TCallerState);
begin
  State.FPUControl := Get8087CW;
  { The low six bits are sticky exception flags, not control. }
  State.SSEControl := GetMXCSR and not LongWord($3F);
end;

procedure CheckCall(const Before, After: TCallerState; const Name: AnsiString);
begin
  if After.ESP <> Before.ESP then
  begin
    ErrorLine('ESP changed by ' + Decimal(Int64(After.ESP) - Int64(Before.ESP)) + ' in ' + Name);
    Halt(4);
  end;
  if (After.FPUControl <> Before.FPUControl) or (After.SSEControl <> Before.SSEControl) then
  begin
    ErrorLine('FPU control changed from $' + HexStr(Before.FPUControl, 4) + '/$' +
      HexStr(Before.SSEControl, 4) + ' to $' + HexStr(After.FPUControl, 4) + '/$' +
      HexStr(After.SSEControl, 4) + ' in ' + Name);
    Halt(5);
  end;
end;

{ One call each. The stack pointer is read right before and right after the call, and put back
  at once: a callee that popped the wrong number of bytes would otherwise leave it inside this
  frame's locals, and the next call would overwrite them. }
procedure CallDBSyncXE(Text: PAnsiChar);
var
  Before, After: TCallerState;
  StackBefore, StackAfter: PtrUInt;
begin
  TakeFpuState(Before);
  asm
    mov StackBefore, esp
  end;
  DBSyncXE(nil, nil, Text);
  asm
    mov StackAfter, esp
    mov esp, StackBefore
  end;
  TakeFpuState(After);
  Before.ESP := StackBefore;
  After.ESP := StackAfter;
  CheckCall(Before, After, 'DBSyncXE');
end;

procedure CallSetEmpresa(Codigo: Double);
var
  Before, After: TCallerState;
  StackBefore, StackAfter: PtrUInt;
begin
  TakeFpuState(Before);
  asm
    mov StackBefore, esp
  end;
  SetEmpresa(Codigo);
  asm
    mov StackAfter, esp
    mov esp, StackBefore
  end;
  TakeFpuState(After);
  Before.ESP := StackBefore;
  After.ESP := StackAfter;
  CheckCall(Before, After, 'SetEmpresa');
end;

procedure CallReport(Modal: Byte);
var
  Before, After: TCallerState;
  StackBefore, StackAfter: PtrUInt;
begin
  TakeFpuState(Before);
  asm
    mov StackBefore, esp
  end;
  Ex_F_RMapaRegistroPHV6(nil, Modal);
  asm
    mov StackAfter, esp
    mov esp, StackBefore
  end;
  TakeFpuState(After);
  Before.ESP := StackBefore;
  After.ESP := StackAfter;
  CheckCall(Before, After, 'Ex_F_RMapaRegistroPHV6');
end;

procedure CallLibExit;
var
  Before, After: TCallerState;
  StackBefore, StackAfter: PtrUInt;
begin
  TakeFpuState(Before);
  asm
    mov StackBefore, esp
  end;
  LibExit;
  asm
    mov StackAfter, esp
    mov esp, StackBefore
  end;
  TakeFpuState(After);
  Before.ESP := StackBefore;
  After.ESP := StackAfter;
  CheckCall(Before, After, 'LibExit');
end;

var
  Closed: array of TWinHandle;

function CloseWindow(Window: TWinHandle; Param: PtrInt): LongBool; stdcall;
var
  Title: array[0..255] of WideChar;
  I: Integer;
  Known: Boolean;
begin
  Result := True;
  if not IsWindowVisible(Window) or not IsWindowEnabled(Window) then
    Exit;
  Known := False;
  for I := 0 to High(Closed) do
    Known := Known or (Closed[I] = Window);
  if not Known then
  begin
    SetLength(Closed, Length(Closed) + 1);
    Closed[High(Closed)] := Window;
    Title[0] := #0;
    GetWindowTextW(Window, Title, Length(Title));
    ErrorLine('closing window: ' + Ansi(Title));
  end;
  PostMessageW(Window, WM_CLOSE, 0, 0);
end;

procedure CloseTimer(Window: TWinHandle; Message: LongWord; Id: PtrUInt; Time: LongWord); stdcall;
begin
  EnumThreadWindows(GetCurrentThreadId, @CloseWindow, 0);
end;

function Bind(Module: HMODULE; Name: PAnsiChar): Pointer;
begin
  Result := GetProcAddress(Module, Name);
  if Result = nil then
  begin
    ErrorLine('export not found: ' + Name);
    Halt(3);
  end;
end;

{ The file's bytes and a terminating zero; nil when it cannot be read. }
function ReadWholeFile(Path: PWideChar): PAnsiChar;
var
  Handle: TWinHandle;
  Size, Read: LongWord;
  Ok: Boolean;
begin
  Result := nil;
  Handle := CreateFileW(Path, GENERIC_READ, FILE_SHARE_READ, nil, OPEN_EXISTING, 0, 0);
  if Handle = INVALID_HANDLE_VALUE then
    Exit;
  Size := GetFileSize(Handle, nil);
  GetMem(Result, Size + 1);
  Ok := (Size = 0) or ReadFile(Handle, Result, Size, Read, nil) and (Read = Size);
  CloseHandle(Handle);
  if not Ok then
  begin
    FreeMem(Result);
    Result := nil;
    Exit;
  end;
  Result[Size] := #0;
end;

procedure Fail(const Text: AnsiString);
begin
  ErrorLine(Text);
  Halt(2);
end;

var
  Arguments: PPWideChar;
  Count, I, Code: LongInt;
  Module: HMODULE;
  Step, Value: AnsiString;
  Text: PAnsiChar;
  Codigo: Double;
  Modal: LongInt;

begin
  Arguments := CommandLineToArgvW(GetCommandLineW, Count);
  if Count < 2 then
    Fail('usage: fpc_host LIBRARY STEP...');
  Module := LoadLibraryW(Arguments[1]);
  if Module = 0 then
  begin
    ErrorLine('LoadLibraryW: error ' + Decimal(GetLastError));
    Halt(3);
  end;
  DBSyncXE := TDBSyncXE(Bind(Module, 'DBSyncXE'));
  SetEmpresa := TSetEmpresa(Bind(Module, 'SetEmpresa'));
  Ex_F_RMapaRegistroPHV6 := TEx_F_RMapaRegistroPHV6(Bind(Module, 'Ex_F_RMapaRegistroPHV6'));
  LibExit := TLibExit(Bind(Module, 'LibExit'));

  for I := 2 to Count - 1 do
  begin
    Step := Ansi(Arguments[I]);
    ErrorLine('> ' + Step);
    if Copy(Step, 1, 8) = 'connect=' then
    begin
      Value := Copy(Step, 9, MaxInt);
      if Value = '-' then
        Text := nil
      else
      begin
        Text := ReadWholeFile(Arguments[I] + 8);
        if Text = nil then
          Fail('cannot read ' + Value);
      end;
      CallDBSyncXE(Text);
      if Text <> nil then
        FreeMem(Text);
    end
    else if Copy(Step, 1, 8) = 'company=' then
    begin
      Val(Copy(Step, 9, MaxInt), Codigo, Code);
      if Code <> 0 then
        Fail('not a number: ' + Step);
      CallSetEmpresa(Codigo);
    end
    else if Copy(Step, 1, 7) = 'report=' then
    begin
      Val(Copy(Step, 8, MaxInt), Modal, Code);
      if Code <> 0 then
        Fail('not a number: ' + Step);
      CallReport(Byte(Modal));
    end
    else if Copy(Step, 1, 6) = 'close=' then
    begin
      Val(Copy(Step, 7, MaxInt), Modal, Code);
      if (Code <> 0) or (Modal <= 0) then
        Fail('not a number of milliseconds: ' + Step);
      SetTimer(0, 0, Modal, @CloseTimer);
    end
    else if Step = 'exit' then
      CallLibExit
    else if Step = 'unload' then
    begin
      if not FreeLibrary(Module) then
        ErrorLine('FreeLibrary: error ' + Decimal(GetLastError));
    end
    else
      Fail('unknown step ' + Step);
  end;
  LocalFree(Arguments);
  ErrorLine('> end');
end.
