"""What the table, economy, story and particle bakers share: the error that names a source's file and line, the
reading of a source as numbered lines and rows, the property-list output, the writing of a file whole and only
when its bytes change, and the command line that runs a bake. The question baker writes its files through it too."""

import os
import plistlib
import sys
import tempfile
from pathlib import Path


class BakeError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


class Source:
    """A source file read as numbered lines, comments and empty lines left out."""

    def __init__(self, path):
        self.path = path
        try:
            text = path.read_text(encoding="utf-8")
        except (OSError, UnicodeDecodeError) as error:
            raise BakeError(path, 0, f"cannot be read as UTF-8 text: {error}") from error
        self.lines = [(number, line.rstrip("\n"))
                      for number, line in enumerate(text.split("\n"), 1)
                      if line.strip() and not line.startswith("#")]

    def fail(self, line, message):
        raise BakeError(self.path, line, message)

    def last_line(self):
        """Where a fault of the whole file is reported: its last line that counts."""
        return self.lines[-1][0] if self.lines else 1

    def rows(self, columns):
        """The rows under the header, as (line, {column: text}); the header must name exactly `columns`."""
        if not self.lines:
            self.fail(1, "has no header line")
        header_line, header = self.lines[0]
        if header.split("\t") != list(columns):
            self.fail(header_line, "the header must be " + ", ".join(columns) + ", separated by tabs")
        rows = []
        for number, line in self.lines[1:]:
            if "\r" in line:
                self.fail(number, "holds a carriage return")
            cells = line.split("\t")
            if len(cells) != len(columns):
                self.fail(number, f"has {len(cells)} cells separated by tabs, not {len(columns)}")
            for column, cell in zip(columns, cells):
                if cell != cell.strip() or not cell:
                    self.fail(number, f"{column} is empty or has blanks around it")
            rows.append((number, dict(zip(columns, cells))))
        return rows

    def integer(self, line, row, column, allowed):
        text = row[column]
        if not text.isascii() or not text.isdigit() or int(text) not in allowed:
            self.fail(line, f"{column} {text!r} must be a whole number from {allowed.start} to {allowed.stop - 1}")
        return int(text)


def property_list(value):
    """An XML property list; the document type line is left out, as no reader of ours wants it."""
    lines = plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=True).split(b"\n")
    return b"\n".join(line for line in lines if not line.startswith(b"<!DOCTYPE"))


def write_if_changed(path, data):
    """Writes as `write_atomically` does, and only when the bytes differ. True when written."""
    try:
        if path.read_bytes() == data:
            return False
    except OSError:
        pass
    write_atomically(path, data)
    return True


def write_atomically(path, data):
    """Writes through a temporary file beside the target and a rename, so that a reader never sees half a file."""
    path.parent.mkdir(parents=True, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=path.parent, prefix="." + path.name + ".")
    try:
        with os.fdopen(handle, "wb") as file:
            file.write(data)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def write_outputs(out_dir, outputs):
    """Writes each {name: bytes} under `out_dir` that changed; the names written."""
    return [name for name, data in outputs.items() if write_if_changed(out_dir / name, data)]


def run(bake, arguments, errors=(BakeError,)):
    """The command line of a baker, `BAKER SOURCE_ASSETS_DIR OUT_ASSETS_DIR`, as the build calls it: runs
    `bake(source, out)` and says each file it wrote. The exit status is 1 after any of `errors`, which it reports,
    and 2 after wrong arguments."""
    if len(arguments) != 2:
        print(f"usage: {Path(sys.argv[0]).name} SOURCE_ASSETS_DIR OUT_ASSETS_DIR", file=sys.stderr)
        return 2
    try:
        written = bake(Path(arguments[0]), Path(arguments[1]))
    except errors as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    for name in written:
        print(f"baked {name}")
    return 0
