// Lexical helpers that read a statement's text without parsing it: its bind names, and the
// renaming of one-letter words the PL/SQL grammar mistakes for size units (K, M, G, T, P, E).

// String literals, quoted identifiers, comments, numbers, bind variables and words, in the order
// the text has them; what matters is that words inside the first four are never seen as words.
const TOKEN = new RegExp(
  [
    "'(?:[^']|'')*'", // string
    '"[^"]*"', // quoted identifier
    '--[^\\n]*', // line comment
    '/\\*[\\s\\S]*?\\*/', // block comment
    '\\d+(?:\\.\\d+)?(?:E[+-]?\\d+)?[FD]?', // number
    ':[A-Za-z_][\\w$#]*', // bind variable
    '[A-Za-z_][\\w$#]*', // word
  ].join('|'),
  'gi',
);

// The :names the statement binds, upper case (binding is case-insensitive), each with the
// 1-based line and column of its first use.
export function bindNames(text) {
  const names = new Map();
  for (const match of text.matchAll(TOKEN)) {
    const name = match[0].slice(1).toUpperCase();
    if (match[0].startsWith(':') && !names.has(name)) names.set(name, position(text, match.index));
  }
  return names;
}

function position(text, index) {
  const before = text.slice(0, index);
  return { line: before.split('\n').length, column: index - before.lastIndexOf('\n') };
}

const SUFFIX = '_1';

// Every one-letter word (an alias, in our texts) gets a suffix; `renamed` keeps, per line, the
// columns where a suffix went in, so that positions can be told in the original text.
export function renameOneLetterWords(original) {
  const renamed = [];
  let text = '';
  let from = 0;
  for (const match of original.matchAll(TOKEN)) {
    const word = match[0];
    const isNationalString = original[match.index + 1] === "'";
    if (word.length !== 1 || !/[A-Za-z]/.test(word) || isNationalString) continue;
    const end = match.index + 1;
    text += original.slice(from, end) + SUFFIX;
    from = end;
    const { line, column } = position(original, end);
    renamed.push({ line, column: column - 1, word: word.toUpperCase() });
  }
  return { text: text + original.slice(from), renamed };
}

// The 0-based column in the original text of a 0-based column in the renamed one.
export function restoreColumn(renamed, line, column) {
  let shift = 0;
  for (const insertion of renamed) {
    if (insertion.line === line && insertion.column + shift + SUFFIX.length <= column) shift += SUFFIX.length;
  }
  return column - shift;
}

// Renamed name (as the parser reports it, upper case) -> the original one-letter name.
export function aliasMap(renamed) {
  return new Map(renamed.map(({ word }) => [`${word}${SUFFIX}`, word]));
}
