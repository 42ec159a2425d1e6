// The tables of the host contract, read from the embedded database's CREATE TABLE statements:
// name -> Set of column names, both upper case.
const CREATE_TABLE = /CREATE\s+(?:TEMP(?:ORARY)?\s+)?TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:\w+\.)?(\w+)\s*\(/gi;
const CONSTRAINT = /^(PRIMARY|FOREIGN|UNIQUE|CHECK|CONSTRAINT)\b/i;

// The text between the parenthesis at `open` and the one that closes it.
function parenthesized(text, open) {
  let depth = 0;
  for (let i = open; i < text.length; ++i) {
    if (text[i] === '(') ++depth;
    else if (text[i] === ')' && --depth === 0) return text.slice(open + 1, i);
  }
  throw new Error('unbalanced parentheses in the schema');
}

// Top-level comma-separated parts (a CHECK's or a key's own commas stay inside their part).
function topLevelParts(body) {
  const parts = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < body.length; ++i) {
    if (body[i] === '(') ++depth;
    else if (body[i] === ')') --depth;
    else if (body[i] === ',' && depth === 0) {
      parts.push(body.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(body.slice(start));
  return parts;
}

export function readSchema(texts) {
  const tables = new Map();
  for (const text of texts) {
    const code = text.replace(/--[^\n]*/g, '');
    for (const match of code.matchAll(CREATE_TABLE)) {
      const columns = new Set();
      for (const part of topLevelParts(parenthesized(code, match.index + match[0].length - 1))) {
        const definition = part.trim();
        if (definition && !CONSTRAINT.test(definition)) {
          columns.add(definition.split(/\s/)[0].replace(/"/g, '').toUpperCase());
        }
      }
      tables.set(match[1].toUpperCase(), columns);
    }
  }
  return tables;
}
