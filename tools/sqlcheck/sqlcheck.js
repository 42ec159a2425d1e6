#!/usr/bin/env node
// Checks the statements of the two dialects without a server:
//  - every sql/oracle/*.sql parses with a PL/SQL grammar;
//  - every ALIAS.COLUMN names a column of the table (or inline view) the alias stands for, and
//    every table is one of the host contract, whose tables the embedded database's schema mirrors;
//  - every statement has both dialects, and both bind the same :names (case-insensitive).
// Usage: node sqlcheck.js [--schema FILE]... ROOT
// ROOT is searched for sql/oracle and sql/sqlite folders; the schema defaults to ROOT's host
// database schema. Problems go to stderr as "file:line:column: message"; the exit code is 1
// when there is any.
import fs from 'node:fs';
import path from 'node:path';
import { register } from 'node:module';

import { aliasMap, bindNames, renameOneLetterWords, restoreColumn } from './sqltext.js';
import { readSchema } from './schema.js';

// The parser's modules import "./x" for "./x.js" and "./dir" for "./dir/index.js".
register('./resolve-hook.js', import.meta.url);

const DEFAULT_SCHEMAS = ['src/hostdb/sql/schema.sql', 'src/hostdb/sql/session/setup.sql'];

// Oracle's own one-row table.
const BUILTIN_TABLES = new Map([['DUAL', new Set(['DUMMY'])]]);
// Qualified names that are not columns: row pseudo-columns, and a sequence's values.
const PSEUDO_COLUMNS = new Set(['ROWID', 'ORA_ROWSCN', 'NEXTVAL', 'CURRVAL']);
// Oracle's own packages, called without being a table's schema.
const BUILTIN_PACKAGE = /^(DBMS|UTL|SYS)_|^SYS$/;

async function loadParser() {
  try {
    const antlr = await import('antlr4ng');
    const { PlSqlLexer } = await import('dt-sql-parser/dist/lib/plsql/PlSqlLexer.js');
    const { PlSqlParser } = await import('dt-sql-parser/dist/lib/plsql/PlSqlParser.js');
    return { antlr, PlSqlLexer, PlSqlParser };
  } catch (error) {
    throw new Error(`the PL/SQL parser is not installed (${error.message}); run scripts/setup.sh`);
  }
}

function findSqlFiles(root, dialect) {
  const found = [];
  const visit = (dir) => {
    const inDialectFolder = path.basename(dir) === dialect && path.basename(path.dirname(dir)) === 'sql';
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        const isBuildTree = fs.existsSync(path.join(full, 'CMakeCache.txt'));
        if (!['node_modules', '.git'].includes(entry.name) && !isBuildTree) visit(full);
      } else if (entry.name.endsWith('.sql') && inDialectFolder) {
        found.push(full);
      }
    }
  };
  visit(root);
  return found.sort();
}

// ---------------------------------------------------------------------------------------------
// Parse tree helpers

class Tree {
  constructor(parser) {
    this.ruleNames = parser.ruleNames;
  }

  rule(node) {
    return node.symbol ? null : this.ruleNames[node.ruleIndex];
  }

  children(node, rule) {
    return (node.children ?? []).filter((child) => this.rule(child) === rule);
  }

  child(node, rule) {
    return this.children(node, rule)[0];
  }

  // The first descendant of that rule, not looking inside the rules named in `stop`.
  find(node, rule, stop = []) {
    for (const child of node.children ?? []) {
      const name = this.rule(child);
      if (name === rule) return child;
      if (!stop.includes(name)) {
        const inner = this.find(child, rule, stop);
        if (inner) return inner;
      }
    }
    return undefined;
  }

  findAll(node, rule, stop = [], into = []) {
    for (const child of node.children ?? []) {
      const name = this.rule(child);
      if (name === rule) into.push(child);
      else if (!stop.includes(name)) this.findAll(child, rule, stop, into);
    }
    return into;
  }
}

// An identifier as the database sees it: upper case unless quoted.
function identifierName(node) {
  const text = node.getText();
  return text.startsWith('"') ? text.slice(1, -1) : text.toUpperCase();
}

// The name a table_alias or column_alias gives (its AS, if any, left out).
function aliasName(tree, node) {
  const isWord = (child) => child.symbol && child.getText().toUpperCase() !== 'AS';
  const name = tree.find(node, 'id_expression') ?? (node.children ?? []).find(isWord);
  return identifierName(name ?? node);
}

// The dotted parts of a name node (id_expression children, "*" kept as is).
function dottedParts(tree, node) {
  const parts = [];
  const collect = (n) => {
    for (const child of n.children ?? []) {
      const name = tree.rule(child);
      if (name === 'identifier' || name === 'id_expression') parts.push(identifierName(child));
      else if (child.symbol && child.getText() === '*') parts.push('*');
      else if (name === 'general_element_part' || name === 'general_element') collect(child);
    }
  };
  collect(node);
  return parts;
}

// ---------------------------------------------------------------------------------------------
// Checking one Oracle statement

class StatementChecker {
  constructor({ tree, tables, schemas, aliases, report }) {
    Object.assign(this, { tree, tables, schemas, aliases, report });
    this.scopes = new Map();
  }

  original(name) {
    return this.aliases.get(name) ?? name;
  }

  at(node) {
    const token = node.start ?? node.symbol;
    return { line: token.line, column: token.column };
  }

  problem(node, message) {
    this.report(this.at(node), message);
  }

  // A table of the contract by its name without the schema prefix; reports one that is not.
  tableColumns(nameNode) {
    const parts = dottedParts(this.tree, nameNode);
    const table = parts[parts.length - 1];
    const columns = this.tables.get(table) ?? BUILTIN_TABLES.get(table);
    if (!columns) this.problem(nameNode, `table ${parts.join('.')} is not one of the host contract`);
    return { table, columns };
  }

  // The sources a query block's FROM names: alias -> { what, columns } (columns null: unknown).
  // Kept per block, so that a table outside the contract is reported once.
  scopeOf(queryBlock, outer) {
    if (!this.scopes.has(queryBlock)) this.scopes.set(queryBlock, this.readScope(queryBlock, outer));
    return this.scopes.get(queryBlock);
  }

  readScope(queryBlock, outer) {
    const tree = this.tree;
    const sources = new Map();
    const from = tree.child(queryBlock, 'from_clause');
    if (!from) return sources;
    for (const ref of tree.findAll(from, 'table_ref_aux', ['select_statement'])) {
      const expression = tree.find(ref, 'dml_table_expression_clause', ['select_statement']);
      const aliasNode = tree.child(ref, 'table_alias');
      const alias = aliasNode && aliasName(tree, aliasNode);
      const nameNode = expression && tree.child(expression, 'tableview_name');
      const inline = expression && tree.child(expression, 'select_statement');
      if (nameNode) {
        const { table, columns } = this.tableColumns(nameNode);
        sources.set(alias ?? table, { what: table, columns });
      } else if (inline && alias) {
        sources.set(alias, { what: 'the inline view', columns: this.outputColumns(inline, outer) });
      }
    }
    return sources;
  }

  // The column names an inline view yields: those of its first query block (a UNION's branches
  // take the first one's names). null when one of them cannot be known.
  outputColumns(selectStatement, outer) {
    const tree = this.tree;
    const block = tree.find(selectStatement, 'query_block');
    const scope = this.scopeOf(block, outer);
    const list = tree.child(block, 'selected_list');
    const names = new Set();
    const all = (sources) => {
      for (const source of sources) {
        if (!source.columns) return false;
        for (const column of source.columns) names.add(column);
      }
      return true;
    };
    if (list.getText() === '*') return all(scope.values()) ? names : null;
    for (const element of tree.children(list, 'select_list_elements')) {
      const star = tree.child(element, 'tableview_name');
      const alias = tree.child(element, 'column_alias');
      if (star) {
        const source = scope.get(dottedParts(tree, star)[0]);
        if (!source || !all([source])) return null;
      } else if (alias) {
        names.add(aliasName(tree, alias));
      } else {
        // A bare column keeps its name; any other expression gets one no text can spell.
        const column = tree.find(element, 'general_element');
        if (column && column.getText() === element.getText()) names.add(dottedParts(tree, column).pop());
      }
    }
    return names;
  }

  resolve(alias, scopes) {
    for (const scope of scopes) {
      if (scope.has(alias)) return scope.get(alias);
    }
    return undefined;
  }

  // ALIAS.COLUMN, or a routine / package / sequence name that only looks like one.
  checkName(node, parts, isCall, scopes) {
    if (parts.length < 2) return;
    const [alias, column] = parts;
    const source = this.resolve(alias, scopes);
    if (!source) {
      const routine = isCall || this.schemas.has(alias) || BUILTIN_PACKAGE.test(alias);
      if (routine || PSEUDO_COLUMNS.has(column)) return;
      const name = this.original(alias);
      this.problem(node, `${name}.${column}: no table or view is named ${name} here`);
      return;
    }
    if (column === '*' || PSEUDO_COLUMNS.has(column) || !source.columns) return;
    if (!source.columns.has(column)) {
      this.problem(node, `${this.original(alias)}.${column}: ${source.what} has no column ${column}`);
    }
  }

  // The table an INSERT, UPDATE or DELETE writes, and the columns its INSERT lists.
  writtenTable(node, scopes) {
    const tree = this.tree;
    const expression = tree.find(node, 'dml_table_expression_clause');
    const nameNode = expression && tree.child(expression, 'tableview_name');
    if (!nameNode) return scopes;
    const { table, columns } = this.tableColumns(nameNode);
    const aliasNode = tree.find(node, 'table_alias', ['select_statement']);
    const alias = aliasNode ? aliasName(tree, aliasNode) : table;
    const list = tree.find(node, 'paren_column_list', ['select_statement']);
    for (const columnNode of list ? tree.findAll(list, 'column_name') : []) {
      const name = dottedParts(tree, columnNode).pop();
      if (columns && !columns.has(name)) this.problem(columnNode, `${table} has no column ${name}`);
    }
    return [new Map([[alias, { what: table, columns }]]), ...scopes];
  }

  walk(node, scopes) {
    const tree = this.tree;
    const rule = tree.rule(node);
    if (rule === 'query_block') {
      const scope = this.scopeOf(node, scopes);
      const inner = [scope, ...scopes];
      for (const child of node.children ?? []) {
        if (tree.rule(child) === 'from_clause') this.walkFrom(child, scopes, inner);
        else this.walk(child, inner);
      }
      return;
    }
    if (['insert_statement', 'update_statement', 'delete_statement'].includes(rule)) {
      const inner = this.writtenTable(node, scopes);
      for (const child of node.children ?? []) this.walk(child, inner);
      return;
    }
    // A dotted name nests its prefixes as general_elements; the outermost one is the whole name.
    if (rule === 'general_element' && tree.rule(node.parent) !== 'general_element') {
      const isCall = tree.find(node, 'function_argument', ['general_element']) !== undefined;
      this.checkName(node, dottedParts(tree, node), isCall, scopes);
    } else if (rule === 'table_element') {
      this.checkName(node, dottedParts(tree, node), false, scopes);
    } else if (rule === 'select_list_elements' && tree.child(node, 'tableview_name')) {
      this.checkName(node, [...dottedParts(tree, tree.child(node, 'tableview_name')), '*'], false, scopes);
    }
    for (const child of node.children ?? []) this.walk(child, scopes);
  }

  // The FROM clause's tables were read by scopeOf; its inline views see only the outer blocks'
  // names, its join conditions also those of this block.
  walkFrom(node, outer, inner) {
    for (const child of node.children ?? []) {
      const rule = this.tree.rule(child);
      if (rule === 'select_statement') this.walk(child, outer);
      else if (rule === 'join_on_part' || rule === 'join_using_part') this.walk(child, inner);
      else this.walkFrom(child, outer, inner);
    }
  }
}

// ---------------------------------------------------------------------------------------------

// Two-stage parsing: the fast SLL prediction, and the full LL one only for a text SLL rejects
// (SLL may reject valid input, never accept an invalid one).
function parseOracle(parserModules, text) {
  const sll = parseWith(parserModules, text, parserModules.antlr.PredictionMode.SLL);
  return sll.errors.length ? parseWith(parserModules, text, parserModules.antlr.PredictionMode.LL) : sll;
}

function parseWith({ antlr, PlSqlLexer, PlSqlParser }, text, predictionMode) {
  const lexer = new PlSqlLexer(antlr.CharStreams.fromString(text));
  const tokens = furthestTracking(new antlr.CommonTokenStream(lexer));
  const errors = [];
  const listener = {
    syntaxError: (_recognizer, symbol, line, column, message) => {
      const furthest = tokens.furthest();
      if (symbol && furthest && furthest.tokenIndex > symbol.tokenIndex) {
        const message = `syntax error at '${furthest.text}'`;
        errors.push({ line: furthest.line, column: furthest.column, message });
      } else {
        errors.push({ line, column, message });
      }
    },
    reportAmbiguity() {},
    reportAttemptingFullContext() {},
    reportContextSensitivity() {},
  };
  lexer.removeErrorListeners();
  lexer.addErrorListener(listener);
  const parser = new PlSqlParser(tokens);
  parser.interpreter.predictionMode = predictionMode;
  parser.removeErrorListeners();
  parser.addErrorListener(listener);
  const root = parser.program();
  return { root, errors, parser };
}

// ANTLR reports an error inside an optional part (a subquery, say) where the part began, having
// dropped it once no alternative matched; the furthest token its lookahead reached is where the
// text went wrong.
function furthestTracking(tokens) {
  let furthest = -1;
  const { LA, LT } = tokens;
  const reach = (i) => {
    if (i > 0) furthest = Math.max(furthest, tokens.index + i - 1);
  };
  tokens.LA = (i) => (reach(i), LA.call(tokens, i));
  tokens.LT = (i) => (reach(i), LT.call(tokens, i));
  tokens.furthest = () => (furthest >= 0 && furthest < tokens.size ? tokens.get(furthest) : undefined);
  return tokens;
}

// "expecting {a, b, ...}" lists every keyword the grammar knows; the first few say enough.
function shortMessage(message) {
  return message.replace(/expecting \{([^}]*)\}/, (_all, list) => {
    const items = list.split(', ');
    return `expecting {${items.slice(0, 6).join(', ')}${items.length > 6 ? ', ...' : ''}}`;
  });
}

// The schemas of every qualified table the texts name: a dotted name starting with one of them
// is a routine of that schema, not a column.
function schemaPrefixes(parsed) {
  const prefixes = new Set();
  for (const { root, parser, errors } of parsed) {
    if (errors.length) continue;
    const tree = new Tree(parser);
    for (const name of tree.findAll(root, 'tableview_name')) {
      const parts = dottedParts(tree, name);
      if (parts.length > 1 && parts[parts.length - 1] !== '*') prefixes.add(parts[0]);
    }
  }
  return prefixes;
}

export async function check({ root, schemaFiles }) {
  const problems = [];
  const relative = (file) => path.relative(root, file);
  const report = (file, { line, column }, message) => {
    problems.push({ file: relative(file), line, column, message });
  };
  const tables = readSchema(schemaFiles.map((file) => fs.readFileSync(file, 'utf8')));
  const parserModules = await loadParser();

  const parsed = findSqlFiles(root, 'oracle').map((file) => {
    const original = fs.readFileSync(file, 'utf8');
    const { text, renamed } = renameOneLetterWords(original);
    return { file, original, renamed, ...parseOracle(parserModules, text) };
  });
  const schemas = schemaPrefixes(parsed);

  for (const { file, renamed, root: tree, errors, parser } of parsed) {
    // The parser's columns count from 0 in the renamed text.
    const place = ({ line, column }) => ({ line, column: restoreColumn(renamed, line, column) + 1 });
    for (const error of errors) report(file, place(error), shortMessage(error.message));
    if (errors.length === 0) {
      const checker = new StatementChecker({
        tree: new Tree(parser),
        tables,
        schemas,
        aliases: aliasMap(renamed),
        report: (at, message) => report(file, place(at), message),
      });
      checker.walk(tree, []);
    }
  }

  for (const [dialect, other] of [['oracle', 'sqlite'], ['sqlite', 'oracle']]) {
    for (const file of findSqlFiles(root, dialect)) {
      const twin = path.join(path.dirname(path.dirname(file)), other, path.basename(file));
      if (!fs.existsSync(twin)) {
        report(file, { line: 1, column: 1 }, `no twin in the other dialect (${relative(twin)})`);
        continue;
      }
      const twinBinds = bindNames(fs.readFileSync(twin, 'utf8'));
      for (const [name, at] of bindNames(fs.readFileSync(file, 'utf8'))) {
        if (!twinBinds.has(name)) report(file, at, `binds :${name}, which ${relative(twin)} does not`);
      }
    }
  }
  return { problems, statements: parsed.length };
}

async function main(argv) {
  const schemaFiles = [];
  let root;
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--schema') schemaFiles.push(argv[++i]);
    else root = argv[i];
  }
  if (!root) {
    console.error('usage: node sqlcheck.js [--schema FILE]... ROOT');
    return 2;
  }
  if (schemaFiles.length === 0) schemaFiles.push(...DEFAULT_SCHEMAS.map((file) => path.join(root, file)));
  const { problems, statements } = await check({ root: path.resolve(root), schemaFiles });
  for (const p of problems) console.error(`${p.file}:${p.line}:${p.column}: ${p.message}`);
  console.log(`sqlcheck: ${statements} Oracle statements, ${problems.length} problem(s)`);
  return problems.length ? 1 : 0;
}

process.exitCode = await main(process.argv.slice(2)).catch((error) => {
  console.error(`sqlcheck: ${error.message}`);
  return 2;
});
